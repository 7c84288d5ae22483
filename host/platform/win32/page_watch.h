// What a window shows when the engine process behind its page ends or stops answering, or when
// its page cannot be loaded: the core's PageEnds, HangWatch and LoadRetries decide, and this
// carries it out with native child windows over the web view: a message with a button that
// loads the page again (or tries again, while a timer also does), a bar with the note over a
// page loaded again, and a bar asking whether to wait for a hung page or reload it.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/win32/message_look.h"
#include "platform/win32/webview2_support.h"
#include "windows/load_failure.h"
#include "windows/page_end.h"
#include "windows/page_hang.h"

namespace vellmoor::win32 {

// The ids of the watch's children and of its timer in the window.
namespace page_watch_ids {
constexpr WORD kMessage = 0x7100, kReloadPage = 0x7101, kWait = 0x7102, kReloadHung = 0x7103,
               kNote = 0x7105, kCloseNote = 0x7106;
constexpr UINT_PTR kHangTick = 0x7104, kLoadRetry = 0x7107;
}  // namespace page_watch_ids

// Seconds on a steady clock.
using SteadyClock = std::function<double()>;
double steady_seconds();

// What the watch does to the window's web view.
struct PageActions {
  std::function<void(bool)> show;                // hides or shows the web view
  std::function<void(const std::string&)> load;  // loads the given page in it
  // Closes the view, whose browser process is gone, makes a new one in its place and loads the
  // given page in that.
  std::function<void(const std::string&)> remake;
  // Runs a script that does nothing in the page and calls back once the page ran it; never
  // calls back if the page does not answer.
  std::function<void(std::function<void()>)> probe;
};

class PageWatch {
 public:
  PageWatch(HWND window, std::string label, std::string start_url, PageActions actions,
            SteadyClock clock = steady_seconds);
  PageWatch(const PageWatch&) = delete;
  PageWatch& operator=(const PageWatch&) = delete;

  // The engine's ProcessFailed event for the window's view.
  void on_process_failed(ICoreWebView2ProcessFailedEventArgs* args, const std::string& current_url);
  // The engine's NavigationCompleted for the window's view; `current_url` is the view's source,
  // the page that did or did not load.
  void on_navigation_completed(ICoreWebView2NavigationCompletedEventArgs* args,
                               const std::string& current_url);
  // The engine refused to start loading `url` (Navigate failed): no NavigationCompleted follows.
  void on_load_refused(const std::string& url);
  // WM_COMMAND from one of the watch's buttons; false for any other.
  bool on_command(WORD id, const std::string& current_url);
  // WM_TIMER for the watch's tick; false for any other.
  bool on_timer(UINT_PTR id);
  // The window got the keyboard focus: while a message or the question stands, the control the
  // player answers with takes it, and true; false when the page should have it.
  bool take_focus();
  // Places the children in the client area and gives back the part left for the web view.
  RECT layout(RECT client);
  // WM_DPICHANGED: the children take the font and sizes of the new scale.
  void on_dpi_changed(UINT dpi);
  // WM_CTLCOLORSTATIC and WM_CTLCOLORBTN: the brush for one of the watch's children, with the
  // colours set in `dc`; null for any other control.
  HBRUSH colour(HDC dc, HWND control) const;
  // WM_ERASEBKGND: while anything of the watch stands, the client area takes its background.
  bool paint_background(HDC dc, RECT client) const;

  // What the watch shows over or in place of the page, as its children are told to.
  struct Showing {
    std::string message;    // in place of the page, with the button that loads it again
    std::string button;     // what that button says
    std::string note;       // in a bar over a page loaded again
    bool question = false;  // the bar asking whether to wait for the hung page
    bool operator==(const Showing&) const = default;
  };
  Showing showing() const;
  // The window came forward: a page that ended loads again.
  void revive(const std::string& current_url);
  // The view could not be made again: the message stands in its place, and its button tries
  // again.
  void remake_failed();

 private:
  void end_page(COREWEBVIEW2_PROCESS_FAILED_KIND kind, PageEndCause cause,
                const std::string& current_url);
  void load_again(const std::string& current_url);
  void try_again(const char* who);
  void show_load_failure(const LoadFailureOutcome& outcome, const std::string& why);
  void show_in_place_of_page(std::string text);
  void set_button_text(std::string_view text);
  void stop_retrying();
  void apply(HangAction action);
  void probe();
  void drop_probe();
  void relayout();
  void take_look(UINT dpi);

  HWND m_window;
  std::string m_label;
  std::string m_start_url;
  PageActions m_page;
  SteadyClock m_clock;
  PageEnds m_ends;
  HangWatch m_hang;
  LoadRetries m_retries;
  PageToLoad m_to_load = PageToLoad::Same;
  bool m_ended = false;
  bool m_load_failed = false;  // the message stands in place of a page that did not load
  std::string m_failed_url;    // that page, tried again
  bool m_view_gone = false;    // the view's browser process is gone: it is made again, not loaded
  unsigned m_probe_round = 0;  // a page's answer counts only in the round it was asked in
  bool m_probing = false;
  bool m_hang_shown = false;
  bool m_note_shown = false;
  std::string m_message_text, m_note_text, m_button_text;
  HWND m_message = nullptr, m_button = nullptr;
  HWND m_hang_text = nullptr, m_wait = nullptr, m_reload = nullptr;
  HWND m_note = nullptr, m_close_note = nullptr;
  std::unique_ptr<MessageLook> m_look;
};

}  // namespace vellmoor::win32
