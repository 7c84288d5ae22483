// One window's watch over its page: what the player sees when the page's process ends or stops
// answering, or when the page cannot be loaded, what is loaded again and from which address, when
// the window tries again by itself, what the player's buttons do meanwhile, and the line each of
// these writes to stderr. The rules themselves are PageEnds, HangWatch and LoadRetries; this ties
// them together. The host turns its engine's events into `WatchEvent`s and carries out the
// `WatchActions` each one gives back.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "windows/load_failure.h"
#include "windows/page_end.h"
#include "windows/page_hang.h"
#include "windows/window_kind.h"

namespace vellmoor {

// The engine started loading `address` at the window's top level.
struct LoadStarted {
  std::string address;
};
// The website answered `address`, with its page or with its own error page.
struct LoadCommitted {
  std::string address;
};
// A load did not end in a page.
struct LoadFailed {
  LoadFailure failure = LoadFailure::Other;
  std::string address;   // the address that did not load; empty when the engine does not say
  std::string why;       // the engine's words for it, for stderr
  bool refused = false;  // the engine refused to start it: nothing stands in the view
};
// The engine process behind the page ended. `view_gone`: the view went with it, and only a new
// view shows a page again.
struct PageEnded {
  PageEndCause cause = PageEndCause::Crashed;
  bool view_gone = false;
};
// The engine's word on whether the page answers; said again now and then while it does not.
struct PageAnswering {
  bool answering = true;
};
enum class PlayerPress {
  MessageButton,  // the message's one button: Try again, Load the game again, …
  Wait,           // on the hang bar
  Reload,         // on the hang bar
  CloseNote,      // on the note over a page loaded again
  Play,           // the window was asked to come forward
};
struct Pressed {
  PlayerPress button;
};
// The timer the watch armed went off.
struct TimerFired {};
// A new view was made in place of one that went, or could not be made.
struct ViewRemade {
  bool made = true;
};

using WatchEvent = std::variant<LoadStarted, LoadCommitted, LoadFailed, PageEnded, PageAnswering,
                                Pressed, TimerFired, ViewRemade>;

// What stands in the window.
struct WatchDisplay {
  std::string message;    // in place of the page, with its button; empty: the page is shown
  std::string button;     // that button's text
  std::string note;       // a bar over a page loaded again, which the player may close
  bool hang_bar = false;  // the bar asking whether to wait for the hung page or reload it
  bool operator==(const WatchDisplay&) const = default;
};

enum class PageCommand {
  None,
  Load,    // load `address` in the view
  Reload,  // load the page the view shows again, ending its hung process if the engine must
  Remake,  // make a new view in place of the one that went, and load `address` in it
};

enum class TimerCommand { Keep, Arm, Disarm };

// What the host does after an event, in this order: show `display`, set the timer, write `log`,
// carry out `command`.
struct WatchActions {
  std::optional<WatchDisplay> display;  // set when what stands changed
  PageCommand command = PageCommand::None;
  std::string address;  // for Load and Remake
  TimerCommand timer = TimerCommand::Keep;
  double timer_seconds = 0;  // for Arm
  std::string log;           // one line for stderr, without its line feed; empty for none
  bool operator==(const WatchActions&) const = default;
};

class PageWatch {
 public:
  // `label` names the window on stderr and chooses its kind; `start_address` is its first page.
  PageWatch(std::string label, std::string start_address);

  // `now` in seconds on a steady clock.
  WatchActions on(const WatchEvent& event, double now);

  const WatchDisplay& display() const { return m_display; }
  bool timer_armed() const { return m_timer_armed; }
  // The page stands and does not answer: the host says so again (PageAnswering) once a second,
  // and stops once this is false.
  bool watching_hang() const { return m_mode == Mode::Page && m_hang.hung(); }

 private:
  enum class Mode { Page, Ended, Failed };

  void on_event(const LoadStarted& event, WatchActions& out);
  void on_event(const LoadCommitted& event, WatchActions& out);
  void on_event(const LoadFailed& event, WatchActions& out);
  void on_event(const PageEnded& event, WatchActions& out);
  void on_event(const PageAnswering& event, WatchActions& out);
  void on_event(const Pressed& event, WatchActions& out);
  void on_event(const TimerFired& event, WatchActions& out);
  void on_event(const ViewRemade& event, WatchActions& out);

  std::string current_address() const;
  std::string address_after_end() const;
  void show_page(std::string note);
  void show_message(std::string_view text, std::string_view button, Mode mode);
  void load(const std::string& address, WatchActions& out);
  void load_again(WatchActions& out);
  void try_again(const char* who, WatchActions& out);
  void disarm(WatchActions& out);
  std::string line(std::string_view text) const;

  std::string m_label;
  WindowKind m_kind;
  std::string m_start;
  double m_now = 0;
  PageEnds m_ends;
  HangWatch m_hang;
  LoadRetries m_retries;
  Mode m_mode = Mode::Page;
  WatchDisplay m_display;
  PageToLoad m_to_load = PageToLoad::Same;  // what the message's button loads after an end
  std::string m_shown;                      // the page the website last answered
  std::string m_loading;                    // the address the engine last started to load
  std::string m_failed;                     // the address that did not load, tried again
  bool m_timer_armed = false;
  bool m_reload_asked = false;  // the host was asked to reload the hung page
  bool m_view_gone = false;     // only a new view shows a page again
  bool m_remaking = false;      // a new view was asked for and is not made yet
};

}  // namespace vellmoor
