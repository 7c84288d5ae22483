/*
 * Checks that the view is visible only when the window is not minimised and no message stands in
 * place of the page. Four displays are each tried on screen and minimised, so the table covers all
 * eight pairs.
 */
#include "windows/view_visibility.h"

#include <gtest/gtest.h>

namespace vellmoor {
namespace {

TEST(ViewVisible, MinimisedAndTheWatchsDisplayTogether) {
  const WatchDisplay page{};
  const WatchDisplay message{"The game stopped unexpectedly.", "Load the game again", "", false};
  // The note and the hang question below leave `message` empty, so by themselves they do not hide
  // the page.
  const WatchDisplay note{"", "", "The game stopped unexpectedly and was loaded again.", false};
  const WatchDisplay hang_bar{"", "", "", true};
  struct Case {
    const char* name;
    WatchDisplay shown;
    bool minimised;
    bool visible;
  };
  const Case cases[] = {
      {"a page in a window on screen", page, false, true},
      {"a page in a minimised window", page, true, false},
      {"a message in a window on screen", message, false, false},
      // The restore of a window whose message stands.
      {"a message in a minimised window", message, true, false},
      {"a page under the note", note, false, true},
      {"a page under the note, minimised", note, true, false},
      {"a hung page under its question", hang_bar, false, true},
      {"a hung page under its question, minimised", hang_bar, true, false},
  };
  for (const Case& c : cases) EXPECT_EQ(view_visible(c.shown, c.minimised), c.visible) << c.name;
}

}  // namespace
}  // namespace vellmoor
