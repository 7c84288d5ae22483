#include "windows/page_watch.h"

#include <utility>

namespace vellmoor {

namespace {

// In place of a page the engine refused to load, in a window that has no words of its own for a
// failed load (the launcher's), and in place of a view that could not be made again.
constexpr std::string_view kNotLoaded = "The page could not be loaded.";
constexpr std::string_view kNotShownAgain = "The page could not be shown again.";

std::string_view cause_text(PageEndCause cause) {
  switch (cause) {
    case PageEndCause::OutOfMemory:
      return "went over its memory limit";
    case PageEndCause::Stopped:
      return "was ended by the host";
    case PageEndCause::Crashed:
      break;
  }
  return "crashed";
}

}  // namespace

PageWatch::PageWatch(std::string label, std::string start_address)
    : m_label(std::move(label)),
      m_kind(window_kind(m_label)),
      m_start(std::move(start_address)),
      m_ends(m_kind),
      m_retries(m_kind) {}

WatchActions PageWatch::on(const WatchEvent& event, double now) {
  m_now = now;
  const WatchDisplay before = m_display;
  WatchActions out;
  std::visit([&](const auto& happened) { on_event(happened, out); }, event);
  if (m_display != before) out.display = m_display;
  return out;
}

std::string PageWatch::line(std::string_view text) const {
  return "window `" + m_label + "`: " + std::string(text);
}

// The page the window shows: the one the website last answered, else the one on its way, else
// the window's first.
std::string PageWatch::current_address() const {
  if (!m_shown.empty()) return m_shown;
  if (!m_loading.empty()) return m_loading;
  return m_start;
}

// What comes back after an end: the window's first page, or the one that ended, as the end's
// rule said.
std::string PageWatch::address_after_end() const {
  return m_to_load == PageToLoad::Start ? m_start : current_address();
}

void PageWatch::show_page(std::string note) {
  m_mode = Mode::Page;
  m_display = WatchDisplay{};
  m_display.note = std::move(note);
}

// A message in place of the page: nothing over it is asked about or noted.
void PageWatch::show_message(std::string_view text, std::string_view button, Mode mode) {
  m_mode = mode;
  m_hang.reset();
  m_display = WatchDisplay{std::string(text), std::string(button), "", false};
}

void PageWatch::disarm(WatchActions& out) {
  if (!m_timer_armed) return;
  m_timer_armed = false;
  out.timer = TimerCommand::Disarm;
}

// A view that went is made again, once until it is made or fails; a standing one loads.
void PageWatch::load(const std::string& address, WatchActions& out) {
  if (m_view_gone) {
    if (m_remaking) return;
    m_remaking = true;
    out.command = PageCommand::Remake;
  } else {
    out.command = PageCommand::Load;
  }
  out.address = address;
  m_loading = address;
}

// The page that ended comes back in place of the message.
void PageWatch::load_again(WatchActions& out) {
  disarm(out);
  m_hang.reset();
  show_page("");
  load(address_after_end(), out);
}

// The address that did not load is asked for again. The message stays while it is, so that a
// failed try shows nothing new.
void PageWatch::try_again(const char* who, WatchActions& out) {
  disarm(out);
  out.log = line("trying to load the page again (" + std::string(who) + ")");
  load(m_failed, out);
}

void PageWatch::on_event(const LoadStarted& event, WatchActions&) {
  if (m_remaking) return;  // the view that went
  m_loading = event.address;
}

void PageWatch::on_event(const LoadCommitted& event, WatchActions& out) {
  if (m_remaking) return;
  m_shown = event.address;
  m_loading.clear();
  m_reload_asked = false;
  m_retries.on_loaded();
  // Under an end's message no load was asked for: what arrives is what was left of the page that
  // ended, and the player's button decides, as the end's rule said.
  if (m_mode != Mode::Failed) return;
  disarm(out);
  out.log = line("the page loaded");
  show_page("");
}

void PageWatch::on_event(const LoadFailed& event, WatchActions& out) {
  // A load that fails under the message of an end is what was left of the page that ended: the
  // end's message and rule stand (a page stopped at the memory limit is never loaded by itself).
  if (m_remaking || m_mode == Mode::Ended) return;
  std::string address = event.address;
  if (address.empty()) address = m_loading.empty() ? current_address() : m_loading;
  m_loading.clear();
  const LoadFailureOutcome outcome =
      m_retries.on_failure(event.refused ? LoadFailure::Unreachable : event.failure);
  if (!outcome.show_message) {
    // The engine's own page stands, unless it refused the load: then nothing would.
    if (!event.refused) return;
    disarm(out);
    m_to_load = PageToLoad::Start;
    show_message(kNotLoaded, reload_button_text(m_kind), Mode::Ended);
    return;
  }
  m_failed = std::move(address);
  const int seconds = static_cast<int>(outcome.retry_after);
  out.log = line("the page could not be loaded (" + event.why +
                 "); showing a message and trying again in " + std::to_string(seconds) + " s");
  show_message(outcome.message, kTryAgain, Mode::Failed);
  m_timer_armed = true;
  out.timer = TimerCommand::Arm;
  out.timer_seconds = outcome.retry_after;
}

void PageWatch::on_event(const PageEnded& event, WatchActions& out) {
  if (m_remaking) return;  // the view that went cannot end again
  if (event.view_gone) m_view_gone = true;
  const bool requested = std::exchange(m_reload_asked, false);
  const PageEndOutcome outcome = m_ends.on_end(event.cause, requested, m_now);
  m_to_load = outcome.load;
  disarm(out);
  m_hang.reset();
  out.log = line(std::string(event.view_gone ? "the browser process " : "the page's web process ") +
                 std::string(cause_text(event.cause)) + "; " +
                 (outcome.reload ? "loading the page again" : "showing a message"));
  if (!outcome.reload) {
    show_message(outcome.note, reload_button_text(m_kind), Mode::Ended);
    return;
  }
  show_page(std::string(outcome.note));
  load(address_after_end(), out);
}

void PageWatch::on_event(const PageAnswering& event, WatchActions& out) {
  if (m_mode != Mode::Page || m_remaking) return;  // no page stands to ask about
  const HangAction action = m_hang.on_responsive(event.answering, m_now);
  if (action == HangAction::Ask) {
    out.log = line("the page is not responding");
    m_display.hang_bar = true;
  } else if (action == HangAction::Dismiss) {
    m_display.hang_bar = false;
  }
}

void PageWatch::on_event(const Pressed& event, WatchActions& out) {
  switch (event.button) {
    case PlayerPress::MessageButton:
      if (m_mode == Mode::Failed) {
        try_again("the player asked", out);
      } else if (m_mode == Mode::Ended) {
        load_again(out);
      }
      return;
    case PlayerPress::Play:
      if (m_mode == Mode::Failed) {
        try_again("brought forward", out);
      } else if (m_mode == Mode::Ended) {
        out.log = line("brought forward; loading its page again");
        load_again(out);
      }
      return;
    case PlayerPress::Wait:
      if (!m_display.hang_bar) return;
      m_hang.wait(m_now);
      m_display.hang_bar = false;
      return;
    case PlayerPress::Reload:
      if (!m_display.hang_bar) return;
      out.log = line("ending the hung page to load it again");
      m_reload_asked = true;
      m_hang.reset();
      m_display.hang_bar = false;
      out.command = PageCommand::Reload;
      out.address = current_address();
      return;
    case PlayerPress::CloseNote:
      m_display.note.clear();
      return;
  }
}

void PageWatch::on_event(const TimerFired&, WatchActions& out) {
  if (!m_timer_armed) return;  // disarmed while it went off
  m_timer_armed = false;
  try_again("by itself", out);
}

void PageWatch::on_event(const ViewRemade& event, WatchActions& out) {
  if (!m_remaking) return;
  m_remaking = false;
  if (event.made) {
    m_view_gone = false;
    return;
  }
  disarm(out);
  show_message(kNotShownAgain, reload_button_text(m_kind), Mode::Ended);
}

}  // namespace vellmoor
