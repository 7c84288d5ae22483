/*
 * Runs focus_native_window against a fake system and compares the calls it made, in order, with
 * those expected. The fakes are plain functions, because the table holds bare function pointers,
 * so they reach their state through g_system, which must point at a System before any of them is
 * called. Each case gets its own System, so no calls carry over from one to the next.
 */
#include "platform/win32/foreground.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vellmoor::win32 {
namespace {

enum class Shown { Normal, Minimised, Hidden };

// The window as the system shows it, whether it hands the foreground over at each ask, and
// what was asked of it.
struct System {
  Shown shown = Shown::Normal;
  std::vector<bool> grants;  // one per SetForegroundWindow, in order; refused past the end
  bool says_yes_anyway = false;
  HWND foreground = nullptr;
  std::vector<std::string> calls;
};
System* g_system = nullptr;

BOOL WINAPI is_visible(HWND) {
  return g_system->shown != Shown::Hidden;
}
BOOL WINAPI is_minimised(HWND) {
  return g_system->shown == Shown::Minimised;
}
BOOL WINAPI set_foreground(HWND window) {
  // Counted before this ask is recorded, so it is the index into grants: with {false, true} the
  // first ask reads false and the second true. An empty grants refuses every ask.
  const auto asked = std::count(g_system->calls.begin(), g_system->calls.end(), "ask");
  g_system->calls.push_back("ask");
  const bool granted =
      static_cast<std::size_t>(asked) < g_system->grants.size() && g_system->grants[asked];
  if (granted) g_system->foreground = window;
  // With says_yes_anyway the answer is yes while the foreground stays as it was, so only the
  // comparison with get_foreground can tell that the ask failed.
  return granted || g_system->says_yes_anyway;
}
HWND WINAPI get_foreground() {
  return g_system->foreground;
}
UINT WINAPI send_input(UINT count, LPINPUT inputs, int size) {
  EXPECT_EQ(size, static_cast<int>(sizeof(INPUT)));
  for (UINT i = 0; i < count; ++i) {
    EXPECT_EQ(inputs[i].type, static_cast<DWORD>(INPUT_KEYBOARD));
    const bool up = inputs[i].ki.dwFlags & KEYEVENTF_KEYUP;
    // One entry per key event, so a missing release, a wrong key or a release before its press
    // fails the comparison.
    g_system->calls.push_back(std::string(inputs[i].ki.wVk == VK_LMENU ? "left alt" : "other key") +
                              (up ? " up" : " down"));
  }
  return count;
}
HWND WINAPI set_focus(HWND) {
  g_system->calls.push_back("focus");
  return nullptr;
}

constexpr ForegroundCalls kCalls{is_visible,     is_minimised, set_foreground,
                                 get_foreground, send_input,   set_focus};

TEST(FocusWindow, PressesLeftAltAndAsksOnceMoreOnlyWhenTheSystemRefuses) {
  const HWND window = reinterpret_cast<HWND>(0x1000), other = reinterpret_cast<HWND>(0x2000);
  const std::vector<std::string> with_alt{"ask", "left alt down", "left alt up", "ask", "focus"};
  struct Case {
    const char* what;
    System system;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"handed over at once", {Shown::Normal, {true}, false, other, {}}, {"ask", "focus"}},
      {"refused, then handed over", {Shown::Normal, {false, true}, false, other, {}}, with_alt},
      // Asked once more only: the command succeeds whatever the system says.
      {"refused twice", {Shown::Normal, {false, false}, false, nullptr, {}}, with_alt},
      // A yes that leaves another window in front is a refusal too.
      {"said yes, another in front", {Shown::Normal, {}, true, other, {}}, with_alt},
      {"already in front", {Shown::Normal, {}, false, window, {}}, {}},
      {"minimised: not restored", {Shown::Minimised, {true}, false, other, {}}, {}},
      {"hidden: not shown", {Shown::Hidden, {true}, false, other, {}}, {}},
  };
  for (const Case& c : cases) {
    // A copy, because the cases are const and the fakes write to the system they are given.
    System system = c.system;
    g_system = &system;
    focus_native_window(window, kCalls);
    g_system = nullptr;
    EXPECT_EQ(system.calls, c.calls) << c.what;
  }
}

}  // namespace
}  // namespace vellmoor::win32
