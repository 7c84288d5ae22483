// Which texts may name a window.
#pragma once

#include <string_view>

#include "base/result.h"

namespace vellmoor {

inline constexpr std::string_view kInvalidWindowLabelText =
    "runtime error: Window labels must only include alphanumeric characters, `-`, `/`, `:` and "
    "`_`.";

// A label is valid when it is well-formed UTF-8 and every code point is a Unicode letter or
// number, or one of "-", "/", ":" and "_". The empty text is not a label: the window commands
// read an empty label as "the caller's own window", so a window named so could not be reached.
bool is_valid_window_label(std::string_view label);

// The same rule with the text that reaches the page.
Status check_window_label(std::string_view label);

}  // namespace vellmoor
