// The SHA-256 digest of some bytes, from the platform's own implementation: GLib's GChecksum on
// Linux (sha256_glib.cpp), BCrypt on Windows (sha256_bcrypt.cpp). CMake picks the source.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace vellmoor {

// The digest as 64 lower-case hex digits; an error only when the platform could not compute it.
Result<std::string> sha256_hex(std::string_view bytes);

}  // namespace vellmoor
