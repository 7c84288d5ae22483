/*
 * Compares sha256_hex with known digests over inputs chosen for their length and content.
 */
#include "base/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace vellmoor {
namespace {

// FIPS 180-2's examples, and bytes no text function would pass through whole.
TEST(Sha256, GivesThePublishedDigests) {
  // The 56-byte text leaves no room in its 64-byte block for the padding's marker byte and 8-byte
  // length, so it takes a second block.
  const struct {
    const char* name;
    // A std::string and not a char pointer: built with its length, 3, the last case keeps the byte
    // after its NUL.
    std::string bytes;
    const char* digest;
  } cases[] = {
      {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"two blocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"a million a", std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      {"a NUL inside", std::string("a\0b", 3),
       "59b271ae1bbcb1d31d41929817f4b16fb439eb4f31520b5ad1d5ce98920a7138"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto digest = sha256_hex(c.bytes);
    ASSERT_TRUE(digest) << digest.error();
    EXPECT_EQ(*digest, c.digest);
  }
}

}  // namespace
}  // namespace vellmoor
