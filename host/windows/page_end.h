// What a window does when the engine process behind its page ends: load the page again at once,
// or show the player a native message with a button that loads it again. A page that keeps
// ending is not reloaded in a loop: each kind of window reloads by itself only so often.
#pragma once

#include <string_view>
#include <vector>

#include "windows/window_kind.h"

namespace vellmoor {

enum class PageEndCause {
  Crashed,      // the engine process crashed or was killed
  OutOfMemory,  // the engine stopped it at the memory limit
  Stopped,      // ended through the engine's API (the host ends a hung page to reload it)
};

enum class PageToLoad { Start, Same };  // the window's first page, or the one it was showing

struct PageEndOutcome {
  bool reload = false;  // load the page again now
  bool ask = false;     // show the native message in place of the page, with its button
  PageToLoad load = PageToLoad::Same;  // what a reload, now or by the button, loads
  std::string_view note;  // the message, or a note over the reloaded page; empty for none
  bool operator==(const PageEndOutcome&) const = default;
};

// The text of the button that loads the page again, by kind of window.
std::string_view reload_button_text(WindowKind kind);

// One window's record of its page's ends. Times are seconds on a steady clock.
class PageEnds {
 public:
  explicit PageEnds(WindowKind kind) : m_kind(kind) {}

  // The page's engine process ended; `requested` says the host asked for it (to reload).
  PageEndOutcome on_end(PageEndCause cause, bool requested, double now);

 private:
  WindowKind m_kind;
  std::vector<double> m_reloads;  // when the page was reloaded by itself
};

}  // namespace vellmoor
