// The Brotli stream that the packer stores for one file.
#pragma once

#include <brotli/encode.h>

#include <optional>
#include <string_view>
#include <vector>

namespace vellmoor::packer {

// Every stream has a 22-bit window.
inline constexpr int kWindowBits = 22;

// The file's bytes as one Brotli stream: compressed when that pays, otherwise stored in
// uncompressed meta-blocks. Nothing when the encoder fails.
std::optional<std::vector<unsigned char>> pack_stream(std::string_view bytes,
                                                      BrotliEncoderMode mode);

// The bytes in uncompressed meta-blocks: a valid stream that decodes at the speed of a copy.
std::vector<unsigned char> stored_stream(std::string_view bytes);

}  // namespace vellmoor::packer
