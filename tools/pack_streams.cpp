#include "pack_streams.h"

#include <cstdint>

namespace vellmoor::packer {
namespace {

// Build-time only, and the page is decompressed on every request: the smallest stream is
// worth the extra seconds of the packer, and decoding is no slower at the highest quality.
constexpr int kQuality = BROTLI_MAX_QUALITY;

// Pictures shrink by a percent or two, yet a compressed stream decodes a hundred times
// slower than a stored one, on every request. Compression must save at least this share.
constexpr std::size_t kWorthwhileSavingDivisor = 16;  // 1/16 of the stored size

// Bits in the stream's order: each value least significant bit first.
class BitWriter {
 public:
  void write(std::uint32_t value, int bits) {
    for (int i = 0; i < bits; ++i) {
      if (m_used == 0) m_bytes.push_back(0);
      m_bytes.back() |= static_cast<unsigned char>(((value >> i) & 1u) << m_used);
      m_used = (m_used + 1) % 8;
    }
  }
  void pad_to_byte() { m_used = 0; }
  void append(std::string_view bytes) {
    pad_to_byte();
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
  }
  std::vector<unsigned char> take() && { return std::move(m_bytes); }

 private:
  std::vector<unsigned char> m_bytes;
  int m_used = 0;  // bits used in the last byte; 0 when it is full or absent
};

}  // namespace

std::vector<unsigned char> stored_stream(std::string_view bytes) {
  // RFC 7932: the window size (section 9.1), then meta-blocks (9.2) of up to 2^24 bytes,
  // and an empty last meta-block. One block per file keeps the decoder from growing its
  // ring buffer block by block. MLEN - 1 is written in as few nibbles as hold it, at
  // least four: a zero last nibble beyond four makes the stream invalid.
  static_assert(kWindowBits >= 18 && kWindowBits <= 24);
  constexpr std::size_t kMaxBlock = std::size_t{1} << 24;
  BitWriter out;
  out.write(1, 1);
  out.write(kWindowBits - 17, 3);
  while (!bytes.empty()) {
    const std::string_view block = bytes.substr(0, kMaxBlock);
    const auto length_minus_one = static_cast<std::uint32_t>(block.size() - 1);
    int nibbles = 4;
    while (nibbles < 6 && (length_minus_one >> (4 * nibbles)) != 0) ++nibbles;
    out.write(0, 1);                                        // ISLAST
    out.write(static_cast<std::uint32_t>(nibbles - 4), 2);  // MNIBBLES
    out.write(length_minus_one, 4 * nibbles);
    out.write(1, 1);  // ISUNCOMPRESSED
    out.append(block);
    bytes.remove_prefix(block.size());
  }
  out.write(1, 1);  // ISLAST
  out.write(1, 1);  // ISLASTEMPTY
  return std::move(out).take();
}

std::optional<std::vector<unsigned char>> pack_stream(std::string_view bytes,
                                                      BrotliEncoderMode mode) {
  std::vector<unsigned char> compressed(BrotliEncoderMaxCompressedSize(bytes.size()));
  std::size_t size = compressed.size();
  if (compressed.empty() ||
      !BrotliEncoderCompress(kQuality, kWindowBits, mode, bytes.size(),
                             reinterpret_cast<const std::uint8_t*>(bytes.data()), &size,
                             compressed.data())) {
    return std::nullopt;
  }
  compressed.resize(size);
  std::vector<unsigned char> stored = stored_stream(bytes);
  if (compressed.size() + stored.size() / kWorthwhileSavingDivisor <= stored.size()) {
    return compressed;
  }
  return stored;
}

}  // namespace vellmoor::packer
