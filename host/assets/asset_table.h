// The packed page: one Brotli stream per file, found by a perfect hash over the keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vellmoor {

struct AssetEntry {
  std::string_view key;  // "/" and the file's path below the page folder, e.g. "/img/logo.png"
  std::span<const unsigned char> compressed;
};

// Built by the packer as constant data. `entries` is in slot order and `displacements` has
// one value per bucket; both are empty for an empty page folder.
struct AssetTable {
  std::span<const AssetEntry> entries;
  std::span<const std::uint32_t> displacements;
  std::uint64_t seed = 0;
};

// The entry whose key is exactly `key`, or null.
const AssetEntry* find_asset(const AssetTable& table, std::string_view key);

// The file's bytes in a new buffer; nothing when the key is absent or its stream does not
// decompress.
std::optional<std::string> lookup_asset(const AssetTable& table, std::string_view key);

// Decompresses one whole Brotli stream; nothing when it is malformed or truncated.
std::optional<std::string> brotli_decompress(std::span<const unsigned char> stream);

}  // namespace vellmoor
