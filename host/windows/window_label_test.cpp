/*
 * Pins the label rule from both sides: accepted labels go through the bare predicate, refused ones
 * through the Status form, so the exact text a page receives is fixed as well.
 */
#include "windows/window_label.h"

#include <gtest/gtest.h>

namespace vellmoor {
namespace {

TEST(WindowLabel, LettersAndDigitsOfAnyScriptAndFourMarksAreValid) {
  // The Devanagari word holds vowel signs, which are combining marks by general category though
  // Alphabetic by property, so a check on letter and number categories alone would refuse it.
  for (const char* label : {"main", "game", "Game_2", "a-b/c:d_e", "Spielfenster", "ゲーム", "игра",
                            "मराठी", "ελληνικά", "٣٤", "窗口1", "𝐀"}) {
    EXPECT_TRUE(is_valid_window_label(label)) << label;
  }
}

TEST(WindowLabel, EverythingElseIsRefusedWithTheText) {
  const char* invalid[] = {
      "my game",  // space
      "",         // would mean the caller's own window
      "game.",    // other punctuation
      "a@b",
      "tab\there",
      "new\nline",
      "🎮",
      "\xC3",              // cut-off UTF-8
      "\xC0\xAF",          // overlong "/"
      "\xED\xA0\x80",      // a surrogate
      "\xF4\x90\x80\x80",  // past U+10FFFF
      "\xFF",
  };
  for (const char* label : invalid) {
    auto status = check_window_label(label);
    ASSERT_FALSE(status.ok()) << label;
    EXPECT_EQ(status.error(),
              "runtime error: Window labels must only include alphanumeric characters, `-`, `/`, "
              "`:` and `_`.");
  }
}

}  // namespace
}  // namespace vellmoor
