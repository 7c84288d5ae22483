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

  // The decoder keeps the output in its own buffer, and takes it from there: this copies
  // no more than decoding straight into a buffer of ours, which would have to be
  // zero-filled first. The table keeps no sizes; pictures and fonts barely shrink, so the
  // stream's size is a fair first guess, and text grows the buffer a few times.
  std::string out;
  out.reserve(stream.size() + stream.size() / 8 + 64);
  std::size_t available_in = stream.size();
  const std::uint8_t* next_in = stream.data();
  for (;;) {
    std::size_t available_out = 0;
    const BrotliDecoderResult result = BrotliDecoderDecompressStream(
        decoder.get(), &available_in, &next_in, &available_out, nullptr, nullptr);
    while (BrotliDecoderHasMoreOutput(decoder.get())) {
      std::size_t size = 0;
      const std::uint8_t* output = BrotliDecoderTakeOutput(decoder.get(), &size);
      out.append(reinterpret_cast<const char*>(output), size);
    }
    switch (result) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        // Bytes after the end of the stream mean the entry is not what the packer wrote.
        if (available_in != 0) return std::nullopt;
        return out;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        break;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:  // the whole stream was given: truncated
      case BROTLI_DECODER_RESULT_ERROR:
        return std::nullopt;
    }
  }
}

}  // namespace vellmoor
