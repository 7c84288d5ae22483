/*
 * Checks the packed asset table and the Brotli decoder underneath it. The table tests run against
 * the ten-entry table linked in through packed_assets(): first key search alone, then search plus
 * decompression through lookup_asset. The decoder tests make their own streams with compress(), so
 * each expected result comes from input built in the test.
 */
#include "assets/asset_table.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/packed_assets.h"

namespace vellmoor {
namespace {

// Yields a complete Brotli stream at quality 5 with a 22-bit window. EXPECT is used because
// gtest's ASSERT macros need a function returning void.
std::vector<unsigned char> compress(std::string_view bytes) {
  std::vector<unsigned char> out(BrotliEncoderMaxCompressedSize(bytes.size()));
  // In and out: the buffer's capacity going in, the stream's real length coming out, which the
  // resize below then trims to.
  std::size_t size = out.size();
  EXPECT_TRUE(BrotliEncoderCompress(5, 22, BROTLI_MODE_GENERIC, bytes.size(),
                                    reinterpret_cast<const std::uint8_t*>(bytes.data()), &size,
                                    out.data()));
  out.resize(size);
  return out;
}

TEST(AssetTable, FindsEveryPackedKeyAndNothingElse) {
  const AssetTable& table = packed_assets();
  ASSERT_EQ(table.entries.size(), 10u);
  for (const AssetEntry& entry : table.entries) {
    const AssetEntry* found = find_asset(table, entry.key);
    // Compares addresses, so a hit on another entry fails even if its contents are equal.
    EXPECT_EQ(found, &entry) << entry.key;
  }
  for (std::string_view absent :
       {"", "/", "index.html", "/index.htm", "/index.html/", "/Index.html", "/img", "/docs/"}) {
    EXPECT_EQ(find_asset(table, absent), nullptr) << absent;
    EXPECT_FALSE(lookup_asset(table, absent).has_value()) << absent;
  }
  // A table with no slots has to miss before any hash is reduced modulo a count of zero.
  EXPECT_EQ(find_asset(AssetTable{}, "/index.html"), nullptr);
}

TEST(AssetTable, LooksUpTheFileBytes) {
  // An optional without a value is unequal to any string, so these comparisons also fail when the
  // key is missing.
  EXPECT_EQ(lookup_asset(packed_assets(), "/docs/index.html"), "<!-- docs -->\n<h1>Docs</h1>\n");
  EXPECT_EQ(lookup_asset(packed_assets(), "/empty.txt"), "");  // present, not absent
  const std::optional<std::string> png = lookup_asset(packed_assets(), "/img/logo.png");
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(png->substr(0, 8), "\x89PNG\r\n\x1A\n");
}

TEST(BrotliDecompress, GrowsItsBufferForTextThatShrankALot) {
  std::string text;
  for (int i = 0; text.size() < 3'000'000; ++i) text += "line " + std::to_string(i % 97) + "\r\n";
  const std::vector<unsigned char> stream = compress(text);
  // Makes sure the case is a hard one: the output is over 50 times the input, so a buffer sized
  // from the stream's length falls far short.
  ASSERT_LT(stream.size() * 50, text.size());
  EXPECT_EQ(brotli_decompress(stream), text);
}

TEST(BrotliDecompress, RefusesBrokenStreams) {
  const std::vector<unsigned char> stream = compress("a few bytes of text, a few bytes of text");
  // Shows the stream decodes while intact, so the refusals below come from the damage.
  ASSERT_TRUE(brotli_decompress(stream).has_value());

  std::vector<unsigned char> truncated(stream.begin(), stream.end() - 1);
  std::vector<unsigned char> trailing = stream;
  // A complete stream followed by one extra byte must be refused too, not decoded with the rest
  // ignored.
  trailing.push_back(0);
  const std::vector<unsigned char> garbage = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  for (const auto& broken : {truncated, trailing, garbage, std::vector<unsigned char>{}}) {
    EXPECT_FALSE(brotli_decompress(broken).has_value());
  }
}

}  // namespace
}  // namespace vellmoor
