/*
 * Checks the address rules at two levels: check_external_url with its scope and exact refusal
 * message, and is_launchable_url_text alone, with code points at the edges of the refused ranges.
 * The first test can't tell which of the two rules refused an address, since the message is the
 * same; the second leaves the scope out.
 */
#include "policy/external_url.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace vellmoor {
namespace {

using namespace std::string_literals;

// `bytes` must be at least the 25 of the head, or the unsigned subtraction wraps round. For 8192
// it appends 8167 letters, giving a text exactly at the cap.
std::string with_length(std::size_t bytes) {
  const std::string head = "https://vellmoor.example/";
  return head + std::string(bytes - head.size(), 'a');
}

TEST(ExternalUrl, RefusesTextsThatCouldBeCutOrSplitOnTheWayToTheHandler) {
  struct Case {
    // A std::string, not a C string, so that the rows with the s suffix keep their NUL and what
    // follows it.
    std::string url;
    bool launched;
  };
  const Case cases[] = {
      {"https://vellmoor.example/news?id=3#top", true},
      {"mailto:support@vellmoor.example", true},
      {"https://vellmoor.example/a%20b%00c", true},  // escapes are only text here
      {"https://vellmoor.example/ü/例", true},
      {"https://vellmoor.example/\u200b\ufeff", true},  // invisible, but neither control nor space
      {"https://", true},
      {"https://vellmoor.example/\0javascript:x"s, false},
      {"https://vellmoor.example/\0"s, false},
      {"https://vellmoor.example/\n", false},
      {"https://vellmoor.example/\r", false},
      {"https://vellmoor.example/\ta", false},
      {"https://vellmoor.example/a b", false},
      {"https://vellmoor.example/\x7f", false},
      {"https://vellmoor.example/\x1b[2J", false},
      {"https://vellmoor.example/\u0085", false},  // next line, a C1 control
      {"https://vellmoor.example/\u009f", false},
      {"https://vellmoor.example/\u00a0", false},  // no-break space
      {"https://vellmoor.example/\u2028", false},
      {"https://vellmoor.example/\u3000", false},
      {"https://vellmoor.example/\xc3", false},              // cut-off sequence
      {"https://vellmoor.example/\xc0\xaf", false},          // overlong "/"
      {"https://vellmoor.example/\xed\xa0\x80", false},      // a surrogate
      {"https://vellmoor.example/\xf4\x90\x80\x80", false},  // past U+10FFFF
      {with_length(kMaxExternalUrlBytes), true},
      {with_length(kMaxExternalUrlBytes + 1), false},
      {"HTTPS://vellmoor.example/", false},  // launchable, but outside the scope
      {"javascript:alert(1)", false},
      {"", false},
  };
  for (const auto& c : cases) {
    auto status = check_external_url(c.url);
    EXPECT_EQ(status.ok(), c.launched) << c.url.substr(0, 60);
    if (!c.launched) {
      // The address is compared whole, so a NUL or a broken sequence must come back in the message
      // unchanged.
      EXPECT_EQ(status.error(), "Not allowed to open url " + c.url);
    }
  }
}

// The empty text passes here though check_external_url refuses it: this rule asks only about
// length, encoding and forbidden code points, not for a scheme.
TEST(ExternalUrl, TheTextRuleStandsApartFromTheScope) {
  EXPECT_TRUE(is_launchable_url_text(""));
  EXPECT_TRUE(is_launchable_url_text("news/item-3"));
  EXPECT_FALSE(is_launchable_url_text(" "));
  EXPECT_FALSE(is_launchable_url_text("\x01"));
  // Each end of every refused range, and the code points just outside it.
  const char32_t refused[] = {0x00,   0x20,   0x7f,   0xa0,   0x1680, 0x2000,
                              0x200a, 0x2028, 0x2029, 0x202f, 0x205f, 0x3000};
  const char32_t allowed[] = {0x21,   0x7e,   0xa1,   0x167f, 0x1681, 0x1fff, 0x200b, 0x2027,
                              0x202a, 0x202e, 0x2030, 0x205e, 0x2060, 0x2fff, 0x3001};
  // Encodes code points up to U+FFFF in one to three bytes, enough for both lists; U+00A0 becomes
  // C2 A0.
  auto utf8 = [](char32_t c) {
    std::string out;
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xc0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
      out += static_cast<char>(0xe0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
      out += static_cast<char>(0x80 | (c & 0x3f));
    }
    return out;
  };
  for (char32_t c : refused)
    EXPECT_FALSE(is_launchable_url_text("x" + utf8(c) + "x"))
        << std::hex << static_cast<std::uint32_t>(c);
  for (char32_t c : allowed)
    EXPECT_TRUE(is_launchable_url_text("x" + utf8(c) + "x"))
        << std::hex << static_cast<std::uint32_t>(c);
}

}  // namespace
}  // namespace vellmoor
