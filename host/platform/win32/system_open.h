// Hands an address to the system's handler for its scheme.
#pragma once

#include <string>

#include "base/result.h"

namespace vellmoor::win32 {

// The system's default action for the text, shown normally; no shell parses it. Fails with the
// system's description and " (os error N)".
Status open_with_system(const std::string& url);

// "<description> (os error N)" for a system error number.
std::string os_error_text(unsigned long code);

}  // namespace vellmoor::win32
