// What a window shows when the engine process behind its page ends or stops answering, or when
// its page cannot be loaded. Every decision is the core's page watch (windows/page_watch.h); this
// turns WebView2's events into its events and carries out its actions with native child windows
// over the web view: a message with its button in place of the page, a bar with the note over a
// page loaded again, a bar asking whether to wait for a hung page or reload it, and the window's
// timers. WebView2 says when a page stops answering but not when it answers again, so while the
// page is hung a script that does nothing is run in it once a second, and its return is the word.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/win32/message_look.h"
#include "platform/win32/webview2_support.h"
#include "windows/page_watch.h"

namespace vellmoor::win32 {

// The ids of the watch's children and of its timers in the window.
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
  // Whether the page is shown, or a message stands in its place; the shell hides or shows the
  // web view by this together with whether the window is minimised.
  std::function<void(bool)> show;
  std::function<void(const std::string&)> load;  // loads the given page in it
  // Closes the view, whose browser process is gone, makes a new one in its place and loads the
  // given page in that.
  std::function<void(const std::string&)> remake;
  // Runs a script that does nothing in the page and calls back once the page ran it; never
  // calls back if the page does not answer.
  std::function<void(std::function<void()>)> probe;
};

class NativePageWatch {
 public:
  NativePageWatch(HWND window, std::string label, std::string start_url, PageActions actions,
                  SteadyClock clock = steady_seconds);
  NativePageWatch(const NativePageWatch&) = delete;
  NativePageWatch& operator=(const NativePageWatch&) = delete;

  // The engine's ProcessFailed event for the window's view.
  void on_process_failed(ICoreWebView2ProcessFailedEventArgs* args);
  // The host let the engine start loading `url` at the view's top level.
  void on_navigation_started(const std::string& url);
  // The engine's NavigationCompleted for the window's view: `navigating` is the address the
  // navigation started with, `shown` the view's source, the page that stands after it.
  void on_navigation_completed(ICoreWebView2NavigationCompletedEventArgs* args,
                               const std::string& navigating, const std::string& shown);
  // The engine refused to start loading `url` (Navigate failed): no NavigationCompleted follows.
  void on_load_refused(const std::string& url);
  // A new view stands in place of the one whose browser process ended, or could not be made.
  void on_view_remade(bool made);
  // WM_COMMAND from one of the watch's buttons; false for any other.
  bool on_command(WORD id);
  // WM_TIMER for one of the watch's timers; false for any other.
  bool on_timer(UINT_PTR id);
  // The window came forward (Play).
  void revive();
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

  // What the children show.
  const WatchDisplay& showing() const { return m_watch.display(); }

 private:
  void feed(const WatchEvent& event);
  void show(const WatchDisplay& before, const WatchDisplay& wanted);
  std::array<HWND, 7> parts() const;
  void keep_hang_ticking();
  void probe();
  void relayout();
  void take_look(UINT dpi);

  HWND m_window;
  PageActions m_page;
  SteadyClock m_clock;
  PageWatch m_watch;  // what the children show is its display()
  bool m_ticking = false;
  unsigned m_probe_round = 0;  // a page's answer counts only in the round it was asked in
  bool m_probing = false;
  HWND m_message = nullptr, m_button = nullptr;
  HWND m_hang_text = nullptr, m_wait = nullptr, m_reload = nullptr;
  HWND m_note = nullptr, m_close_note = nullptr;
  std::unique_ptr<MessageLook> m_look;
};

}  // namespace vellmoor::win32
