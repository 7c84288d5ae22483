// What the host has a screen reader say when a page's status line changes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "windows/window_kind.h"

namespace vellmoor {

// The longest announcement, in bytes of UTF-8: a status line is a sentence, and a page must not
// keep the screen reader talking.
inline constexpr std::size_t kStatusAnnouncementLimit = 300;

// Whether the host announces the status lines of a window's page: only the launcher's own page,
// whose messages are the host's to vouch for. A web page's window is left to the screen reader.
bool announces_status_lines(WindowKind kind);

// What to say for a status line that now reads `text`, after `last` was said: the text with runs
// of white space made one space and none at the ends, cut at the limit on a character boundary.
// Nothing when that is empty or the same as `last`: a message is said once, when it appears.
std::optional<std::string> status_announcement(std::string_view text, std::string_view last);

}  // namespace vellmoor
