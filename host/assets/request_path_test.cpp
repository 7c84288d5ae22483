// The steps from URL path to asset key: percent-decoding, reading UTF-8, making the key.
#include <gtest/gtest.h>

#include "assets/asset_key.h"
#include "assets/percent_decode.h"
#include "assets/utf8.h"

namespace vellmoor {
namespace {

using namespace std::string_view_literals;

TEST(PercentDecode, DecodesHexPairsAndKeepsAnyOtherPercent) {
  // In "%%41" the first "%" has no hex digit after it and is copied alone, which lets the second
  // one start a valid escape. In "%4g" the second digit fails, so all three characters stay. The
  // expected NUL needs the sv suffix, as a plain literal would give an empty view.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"img%2Flogo.png", "img/logo.png"},
      {"%41%62%2f%5C", "Ab/\\"},
      {"caf%C3%A9", "caf\xC3\xA9"},
      {"%00", "\0"sv},
      {"%", "%"},
      {"100%", "100%"},
      {"%4", "%4"},
      {"%4g%zz", "%4g%zz"},
      {"%%41", "%A"},
      {"%2541", "%41"},  // decoded once only
  };
  for (const auto& [text, bytes] : cases) {
    EXPECT_EQ(percent_decode(text), bytes) << text;
  }
}

TEST(Utf8, ReplacesEachMaximalInvalidSubpartWithOneReplacementCharacter) {
  // The number of replacements follows from where each sequence breaks. After E0 the second byte
  // must be A0..BF, so in E0 80 AF the lead fails alone and the two continuations fail one by one,
  // giving three. F0 9F 98 is a correct start that lacks its last byte, so it counts as one.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"plain/ascii", "plain/ascii"},
      {"\u00E9\u20AC\U0001F600", "\u00E9\u20AC\U0001F600"},
      {"caf\xE9", "caf\uFFFD"},                              // Latin-1 byte
      {"\x80\xBF", "\uFFFD\uFFFD"},                          // lone continuations
      {"\xC0\xAF", "\uFFFD\uFFFD"},                          // overlong "/"
      {"\xE0\x80\xAF", "\uFFFD\uFFFD\uFFFD"},                // overlong, three bytes
      {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},                // surrogate
      {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},      // past U+10FFFF
      {"\xF5\xFE\xFF", "\uFFFD\uFFFD\uFFFD"},                // never valid
      {"a\xE2\x82z", "a\uFFFDz"},                            // cut short, then more
      {"\xF0\x9F\x98", "\uFFFD"},                            // cut short at the end
      {"\xF0\x9F\x98\xF0\x9F\x98\x80", "\uFFFD\U0001F600"},  // cut short, then valid
  };
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(to_valid_utf8(std::string(bytes)), text)
        << testing::PrintToString(std::string(bytes));
  }
}

TEST(AssetKey, JoinsSegmentsSplitBySlashOrBackslash) {
  // Empty segments and "." vanish, which also removes doubled and trailing slashes. ".." is kept
  // as an ordinary segment and does not climb, so "img/../logo.png" does not turn into
  // "/logo.png". Case is kept, and a path without segments gives "/".
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", "/"},
      {"/", "/"},
      {".", "/"},
      {"img/logo.png", "/img/logo.png"},
      {"img\\logo.png", "/img/logo.png"},
      {"//img\\/./logo.png/", "/img/logo.png"},
      {"..", "/.."},
      {"../img/logo.png", "/../img/logo.png"},
      {"img/../logo.png", "/img/../logo.png"},
      {".../.hidden", "/.../.hidden"},
      {"Img/Logo.PNG", "/Img/Logo.PNG"},
  };
  for (const auto& [path, key] : cases) {
    EXPECT_EQ(asset_key(path), key) << path;
  }
}

}  // namespace
}  // namespace vellmoor
