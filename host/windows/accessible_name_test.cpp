/*
 * Compares accessible_name with a table of page titles, window titles and expected names.
 */
#include "windows/accessible_name.h"

#include <gtest/gtest.h>

namespace vellmoor {
namespace {

TEST(AccessibleName, ThePageTitleNamesTheViewAndTheWindowTitleStandsInWhileThereIsNone) {
  struct Case {
    const char* page_title;
    const char* window_title;
    const char* name;
  };
  // The row of blanks, tab and newline falls back to the window title; "  Chapter\\n\\t 2  "
  // becomes "Chapter 2", and the fallback title is collapsed too.
  const Case cases[] = {
      {"Vellmoor Launcher", "Vellmoor Launcher", "Vellmoor Launcher"},
      {"Game", "Vellmoor", "Game"},
      {"", "Vellmoor", "Vellmoor"},
      {" \t\n", "Vellmoor", "Vellmoor"},
      {"  Chapter\n\t 2  ", "Vellmoor", "Chapter 2"},
      {"", "  Two   words ", "Two words"},
      {"Ünïcödé — title", "x", "Ünïcödé — title"},
      {"", "", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(accessible_name(c.page_title, c.window_title), c.name)
        << '"' << c.page_title << "\" / \"" << c.window_title << '"';
}

}  // namespace
}  // namespace vellmoor
