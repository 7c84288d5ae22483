/*
 * Checks the encoder against fixed outputs, and the key for its length, its alphabet and a
 * difference between calls.
 */
#include "base/run_key.h"

#include <gtest/gtest.h>

#include <set>

namespace vellmoor {
namespace {

TEST(Z85, EncodesThePublishedVector) {
  const std::uint8_t bytes[] = {0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B};
  EXPECT_EQ(z85_encode(bytes), "HelloWorld");
}

TEST(Z85, EncodesTheExtremes) {
  const std::uint8_t zeros[] = {0, 0, 0, 0};
  // The largest word is the tightest fit: its top digit is 82, '%', where the alphabet ends at 84.
  const std::uint8_t ones[] = {0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(z85_encode(zeros), "00000");
  EXPECT_EQ(z85_encode(ones), "%nSc0");
}

TEST(RunKey, IsTwentyZ85CharactersAndDiffersEachTime) {
  const std::string alphabet =
      "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";
  // A set drops repeats, so 50 entries at the end mean 50 different keys.
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    auto key = make_run_key();
    ASSERT_TRUE(key.ok()) << key.error();
    EXPECT_EQ(key->size(), 20u);
    EXPECT_EQ(key->find_first_not_of(alphabet), std::string::npos) << *key;
    seen.insert(*key);
  }
  EXPECT_EQ(seen.size(), 50u);
}

}  // namespace
}  // namespace vellmoor
