// Fullscreen of one window, by the core's rule (windows/fullscreen_state.h): the window follows
// its page's fullscreen element, and in a window whose kind takes the fullscreen key, F11 turns
// it on and off. On Windows fullscreen is the window's own doing: it loses its frame and covers
// its monitor, and when it leaves it goes back to the place, size, frame and maximised state it
// had. Nothing else makes or ends it (there is no window manager's state to follow), so the
// rule's window-manager events are never fed here.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/win32/webview2_support.h"
#include "windows/fullscreen_state.h"
#include "windows/window_kind.h"

namespace vellmoor::win32 {

// Runs a script in the page the window shows now, if it shows one.
using RunInPage = std::function<void(std::string_view script)>;

class WindowFullscreen : public std::enable_shared_from_this<WindowFullscreen> {
 public:
  WindowFullscreen(HWND window, WindowKind kind, RunInPage run_in_page);
  WindowFullscreen(const WindowFullscreen&) = delete;
  WindowFullscreen& operator=(const WindowFullscreen&) = delete;

  // A window whose record asks for fullscreen covers its monitor before it is first shown; when
  // it leaves, it takes the place the record gave it, maximised if the record says so.
  void open_fullscreen(bool maximized);

  // ContainsFullScreenElementChanged of the window's view, the sender.
  void on_page_fullscreen_changed(ICoreWebView2* view);
  // AcceleratorKeyPressed of the window's view: F11 is the window's, and the page never sees it.
  void on_accelerator_key(ICoreWebView2AcceleratorKeyPressedEventArgs* args);
  // WM_KEYDOWN or WM_SYSKEYDOWN for the window itself or one of its own controls; true when the
  // key was the window's.
  bool on_key_down(WPARAM key, LPARAM flags);
  // The page's process, or the browser process, ended: so did its fullscreen.
  void on_page_ended();

  bool is_fullscreen() const { return m_windowed.has_value(); }
  // The monitor changed under a fullscreen window (its scale, its size): it covers it again.
  void cover_monitor_again();

 private:
  // Where and how the window stood before it covered its monitor.
  struct WindowedPlace {
    WINDOWPLACEMENT placement{};
    LONG_PTR style = 0;
    LONG_PTR extended_style = 0;
    bool maximized = false;
  };

  // The key toggles on a later turn of the loop: the engine waits for the event's answer, and
  // the window is not moved under it meanwhile.
  bool take_key(WPARAM key, bool repeated);
  void step(FullscreenEvent event);
  void enter();
  void leave();
  void cover_monitor();

  HWND m_window;
  WindowKind m_kind;
  RunInPage m_run_in_page;
  FullscreenState m_state;
  std::optional<WindowedPlace> m_windowed;  // while the window covers its monitor
};

// Adds the fullscreen's handlers to a view of the window and its controller: the page's
// fullscreen element, the keys, and the ends of the page's process. The handlers hold the
// fullscreen weakly: a window that is gone takes nothing more from its view.
HRESULT wire_fullscreen(ICoreWebView2Controller* controller, ICoreWebView2* view,
                        const std::shared_ptr<WindowFullscreen>& fullscreen);

// The script that asks the page's fullscreen element to leave, as the engine's Escape does.
inline constexpr std::string_view kEndPageFullscreen =
    "if (document.fullscreenElement) document.exitFullscreen();";

}  // namespace vellmoor::win32
