// The random key that every bridge call must carry.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "base/result.h"

namespace vellmoor {

// ZeroMQ's Z85: every 4 bytes, read big-endian, become 5 characters. The size must be a
// multiple of 4.
std::string z85_encode(std::span<const std::uint8_t> bytes);

// 16 bytes from the system's random source as 20 Z85 characters.
Result<std::string> make_run_key();

}  // namespace vellmoor
