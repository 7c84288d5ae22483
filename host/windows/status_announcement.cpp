#include "windows/status_announcement.h"

namespace vellmoor {

namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool is_continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

bool announces_status_lines(WindowKind kind) {
  return kind == WindowKind::Main;
}

std::optional<std::string> status_announcement(std::string_view text, std::string_view last) {
  std::string said;
  bool gap = false;
  for (char c : text) {
    if (is_space(c)) {
      gap = !said.empty();
      continue;
    }
    if (gap) said.push_back(' ');
    gap = false;
    said.push_back(c);
  }
  if (said.size() > kStatusAnnouncementLimit) {
    std::size_t end = kStatusAnnouncementLimit;
    while (end > 0 && is_continuation(said[end])) --end;
    said.resize(end);
    while (!said.empty() && said.back() == ' ') said.pop_back();
  }
  if (said.empty() || said == last) return std::nullopt;
  return said;
}

}  // namespace vellmoor
