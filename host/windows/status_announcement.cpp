/*
 * Tidies a status line, cuts it to the limit and drops it when there is nothing new to say.
 */
#include "windows/status_announcement.h"

#include "base/utf8_decode.h"
#include "base/whitespace.h"

namespace vellmoor {

bool announces_status_lines(WindowKind kind) {
  return kind == WindowKind::Main;
}

std::optional<std::string> status_announcement(std::string_view text, std::string_view last) {
  std::string said = collapse_whitespace(text);
  if (said.size() > kStatusAnnouncementLimit) {
    said.resize(utf8_prefix(said, kStatusAnnouncementLimit).size());
    while (!said.empty() && said.back() == ' ') said.pop_back();
  }
  // The comparison comes after tidying and cutting, so `last` must be text this function returned.
  if (said.empty() || said == last) return std::nullopt;
  return said;
}

}  // namespace vellmoor
