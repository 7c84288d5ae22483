#include "assets/asset_table.h"

#include <brotli/decode.h>

#include <memory>

#include "assets/perfect_hash.h"

namespace vellmoor {

const AssetEntry* find_asset(const AssetTable& table, std::string_view key) {
  if (table.entries.empty() || table.displacements.empty()) {
    return nullptr;
  }
  const std::uint64_t hash = perfect_hash::key_hash(key, table.seed);
  const std::uint32_t displacement =
      table.displacements[perfect_hash::bucket_of(hash, table.displacements.size())];
  const AssetEntry& entry =
      table.entries[perfect_hash::slot_of(hash, displacement, table.entries.size())];
  // The hash is perfect only over the packed keys; any other text lands on some slot too.
  return entry.key == key ? &entry : nullptr;
}

std::optional<std::string> lookup_asset(const AssetTable& table, std::string_view key) {
  const AssetEntry* entry = find_asset(table, key);
  if (entry == nullptr) {
    return std::nullopt;
  }
  return brotli_decompress(entry->compressed);
}

std::optional<std::string> brotli_decompress(std::span<const unsigned char> stream) {
  struct DecoderDeleter {
    void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
  };
  std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!decoder) {
    return std::nullopt;
  }

  // The table keeps no sizes. Pictures and fonts barely shrink, so the stream's own size is
  // a fair first guess; text grows the buffer a few times.
  std::string out;
  out.resize(stream.size() + stream.size() / 8 + 64);
  std::size_t written = 0;
  std::size_t available_in = stream.size();
  const std::uint8_t* next_in = stream.data();
  for (;;) {
    std::size_t available_out = out.size() - written;
    auto* next_out = reinterpret_cast<std::uint8_t*>(out.data()) + written;
    const BrotliDecoderResult result = BrotliDecoderDecompressStream(
        decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
    written = out.size() - available_out;
    switch (result) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        // Bytes after the end of the stream mean the entry is not what the packer wrote.
        if (available_in != 0) {
          return std::nullopt;
        }
        out.resize(written);
        return out;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        out.resize(out.size() * 2);
        break;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:  // the whole stream was given: truncated
      case BROTLI_DECODER_RESULT_ERROR:
        return std::nullopt;
    }
  }
}

}  // namespace vellmoor
