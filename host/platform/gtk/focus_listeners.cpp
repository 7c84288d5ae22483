/*
 * Walks a registered event name part by part against Object, StateChanged and focused: the first
 * empty part settles it as true, the first differing part as false.
 */
#include "platform/gtk/focus_listeners.h"

#include <array>
#include <cctype>

namespace vellmoor::gtk {

namespace {

bool same_name(std::string_view a, std::string_view b) {
  auto next = [](std::string_view& s) -> int {
    while (!s.empty() && s.front() == '-') s.remove_prefix(1);
    // The end reads as -1, which no character gives, so a longer name differs there: "FocusedX"
    // against "focused" ends by comparing 'x' with -1.
    if (s.empty()) return -1;
    const int c = std::tolower(static_cast<unsigned char>(s.front()));
    s.remove_prefix(1);
    return c;
  };
  for (;;) {
    const int x = next(a);
    const int y = next(b);
    if (x != y) return false;
    if (x < 0) return true;
  }
}

}  // namespace

bool hears_focus_changes(std::string_view registered_event) {
  static constexpr std::array<std::string_view, 3> kFocused = {"Object", "StateChanged", "focused"};
  std::string_view rest = registered_event;
  for (std::size_t i = 0; i < kFocused.size(); ++i) {
    // The detail is all that follows the second colon.
    const auto colon = i + 1 < kFocused.size() ? rest.find(':') : std::string_view::npos;
    const std::string_view part = rest.substr(0, colon);
    if (part.empty()) return true;
    if (!same_name(part, kFocused[i])) return false;
    // With no colon left the rest becomes empty, so "Object" passes on the next turn.
    rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
  }
  return true;
}

}  // namespace vellmoor::gtk
