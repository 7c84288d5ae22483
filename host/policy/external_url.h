// Which texts open_external hands to the system: a text fit to be launched at all, inside the
// URL scope.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/result.h"

namespace vellmoor {

// A few kilobytes is already longer than any address a person clicks; the cap keeps a page
// from making the system launch a browser with megabytes of command line.
inline constexpr std::size_t kMaxExternalUrlBytes = 8192;

// A text may be launched when it is at most kMaxExternalUrlBytes bytes of well-formed UTF-8
// and holds no control character (U+0000-U+001F, U+007F-U+009F) and no white space (the
// Unicode White_Space set, from the tab and the space to U+3000). The address is never
// parsed, so nothing that could split or end it on its way to the handler may pass: NUL ends
// it as a C string, a space or line feed splits it as a command line.
bool is_launchable_url_text(std::string_view url);

// The text rule, then the URL scope of external_url_scope(). Either refusal is "Not allowed to
// open url " followed by the text exactly as received. A text that passes holds no NUL, so its
// C string is the whole text.
Status check_external_url(std::string_view url);

}  // namespace vellmoor
