// The SHA-256 of a response body, in lower-case hex, through the system's BCrypt.
#pragma once

#include <string>
#include <string_view>

namespace stand_in {

std::string sha256_hex(std::string_view data);

}  // namespace stand_in
