// How a window that shows a page closes. A browser tab's close lets its page end first: the page
// gets beforeunload, pagehide and visibilitychange, in which a game saves or sends its progress,
// and may ask to keep the player, in the engine's own words. A window of the launcher does the
// same before it goes (the title bar, Alt+F4, window_close), and a page that does not answer is
// not waited for long. The end of the run after the loop does not come here: its windows go at
// once.
//
// One machine per window, fed by both shells: the shell tells it what happened and carries out
// the step it answers.
#pragma once

#include <chrono>
#include <cstdint>
#include <string_view>

namespace vellmoor {

// How long a closing window waits for its page to end before it goes anyway: long enough for a
// page to send what it sends on its way out, short enough that a hung page does not keep a window
// the player closed.
inline constexpr std::chrono::milliseconds kPageEndWait{3000};

// The address a page is sent to so that it ends as a tab's page does.
inline constexpr std::string_view kEndedPageAddress = "about:blank";

enum class CloseStep {
  Nothing,      // nothing to do
  EndPage,      // ask the engine to end the page, and start the wait
  StopWaiting,  // stop the wait: the page kept the player, or the engine's question stands
  Destroy,      // the window goes now
};

class WindowClose {
 public:
  // The player, or window_close, asks the window to close; `page` is whether it shows a page the
  // engine can end (a view that is made and alive).
  CloseStep requested(bool page);

  // A top-level navigation starts. True when it is the close's own navigation away from the page,
  // which no navigation rule of the window's stands in the way of.
  bool own_navigation(std::string_view uri, std::uint64_t id);
  // A top-level navigation ended. The close's own ending well means the page has ended; ending
  // otherwise means the page kept the player (the engine's question was answered "stay").
  CloseStep navigation_ended(std::uint64_t id, bool success);

  // The page asks to keep the player and the engine puts its question: no wait runs out on a
  // player who reads it.
  CloseStep page_asks();
  // The engine says the page has agreed to go (its beforeunload let it), or has ended.
  CloseStep page_ended();
  // The page's process is gone, or the view closed: there is nothing left to wait for.
  CloseStep page_gone();
  // The wait ran out.
  CloseStep wait_over();

  bool closing() const { return m_state != State::Open; }

 private:
  enum class State { Open, Ending, Asking };
  CloseStep go();

  State m_state = State::Open;
  std::uint64_t m_navigation = 0;
  bool m_navigation_known = false;
};

}  // namespace vellmoor
