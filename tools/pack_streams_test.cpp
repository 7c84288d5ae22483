/*
 * Round-trips streams through brotli_decompress and checks which form pack_stream picks, using
 * seeded noise that does not compress and repetitive markup that does.
 */
#include "pack_streams.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "assets/asset_table.h"

namespace vellmoor::packer {
namespace {

std::string random_bytes(std::size_t size) {
  // The fixed seed repeats the same bytes on every run.
  std::mt19937 random(7);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

TEST(StoredStream, DecodesToTheBytesForEveryLengthEncoding) {
  // Lengths written in four, five and six nibbles, at their edges.
  for (std::size_t size : {0u, 1u, 65536u, 65537u, 1u << 20, (1u << 20) + 1, 4u << 20}) {
    const std::string bytes = random_bytes(size);
    const std::vector<unsigned char> stream = stored_stream(bytes);
    EXPECT_EQ(brotli_decompress(stream), bytes) << size;
    // For 65537 bytes, the 28 header bits pad to 4 bytes and the end adds one: 5 extra.
    EXPECT_LE(stream.size(), size + 6) << size;  // a header and an end, nothing more
  }
}

TEST(PackStream, StoresWhatBarelyShrinksAndCompressesTheRest) {
  const std::string picture = random_bytes(50'000);
  const std::optional<std::vector<unsigned char>> stored =
      pack_stream(picture, BROTLI_MODE_GENERIC);
  ASSERT_TRUE(stored.has_value());
  // The stored stream takes 50004 bytes, so compression would have to reach 46879 to win.
  EXPECT_EQ(*stored, stored_stream(picture));

  std::string text;
  while (text.size() < 50'000) text += "<p>The Blackwater Coast</p>\r\n";
  const std::optional<std::vector<unsigned char>> compressed = pack_stream(text, BROTLI_MODE_TEXT);
  ASSERT_TRUE(compressed.has_value());
  // A stored stream is longer than its text, so this bound also rules out the fallback.
  EXPECT_LT(compressed->size(), text.size() / 10);
  EXPECT_EQ(brotli_decompress(*compressed), text);
}

}  // namespace
}  // namespace vellmoor::packer
