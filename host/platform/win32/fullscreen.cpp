/*
 * Turns one window's fullscreen on and off. The view's events, wired by wire_fullscreen, and the
 * window's own key messages end in step(), which asks the shared rule what to do and carries out
 * its answer: enter, leave, or run the script that ends the page's fullscreen. m_state is the
 * rule's memory, while m_windowed tells whether the window covers its monitor: enter() fills it
 * with the place to go back to, and leave() empties it and restores from it.
 */
#include "platform/win32/fullscreen.h"

#include <utility>

#include "platform/main_thread.h"
#include "platform/win32/com_callback.h"
#include "platform/win32/com_ptr.h"

namespace vellmoor::win32 {

namespace {

// What draws a frame around the content; WS_CAPTION is the border and the title bar together.
constexpr LONG_PTR kFrame =
    WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr LONG_PTR kFrameExtended =
    WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE | WS_EX_STATICEDGE;

// F11 is the fullscreen key alone: with Shift, Ctrl, Alt or the Windows key it is the page's.
bool modifier_held() {
  // A negative value has the high bit set, which means the key is down; the low bit is only the
  // toggle state.
  for (int modifier : {VK_SHIFT, VK_CONTROL, VK_MENU, VK_LWIN, VK_RWIN})
    if (GetKeyState(modifier) < 0) return true;
  return false;
}

}  // namespace

WindowFullscreen::WindowFullscreen(HWND window, WindowKind kind, RunInPage run_in_page)
    : m_window(window), m_kind(kind), m_run_in_page(std::move(run_in_page)) {}

void WindowFullscreen::open_fullscreen(bool maximized) {
  // Set directly rather than through an event, so that the first F11 or page event is judged from
  // fullscreen.
  m_state.window = true;
  enter();
  // enter() recorded how the window stands now; the caller's word replaces that, and leave()
  // follows it.
  if (m_windowed) m_windowed->maximized = maximized;
}

void WindowFullscreen::on_page_fullscreen_changed(ICoreWebView2* view) {
  BOOL contains = FALSE;
  // A view that cannot say holds no fullscreen element any more.
  if (FAILED(view->get_ContainsFullScreenElement(&contains))) contains = FALSE;
  step(contains ? FullscreenEvent::PageEnters : FullscreenEvent::PageLeaves);
}

void WindowFullscreen::on_accelerator_key(ICoreWebView2AcceleratorKeyPressedEventArgs* args) {
  COREWEBVIEW2_KEY_EVENT_KIND kind;
  UINT key = 0;
  COREWEBVIEW2_PHYSICAL_KEY_STATUS status{};
  if (FAILED(args->get_KeyEventKind(&kind)) ||
      (kind != COREWEBVIEW2_KEY_EVENT_KIND_KEY_DOWN &&
       kind != COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_DOWN) ||
      FAILED(args->get_VirtualKey(&key)) || FAILED(args->get_PhysicalKeyStatus(&status)))
    return;
  // A repeat is marked handled too, though it toggles nothing, so a held F11 does not reach the
  // page either.
  if (take_key(key, status.WasKeyDown)) args->put_Handled(TRUE);
}

bool WindowFullscreen::on_key_down(WPARAM key, LPARAM flags) {
  // Bit 30: the key was already down, and this is its repeat.
  return take_key(key, (flags >> 30) & 1);
}

void WindowFullscreen::on_page_ended() {
  step(FullscreenEvent::PageLeaves);
}

void WindowFullscreen::cover_monitor_again() {
  if (m_windowed) cover_monitor();
}

bool WindowFullscreen::take_key(WPARAM key, bool repeated) {
  if (!fullscreen_key_toggles(m_kind) || key != VK_F11 || modifier_held()) return false;
  // A key held down repeats: one press, one toggle.
  if (!repeated)
    run_on_main([weak = weak_from_this()] {
      // The window's object may be gone by the time this runs; the weak pointer then makes it do
      // nothing.
      if (auto fullscreen = weak.lock()) fullscreen->step(FullscreenEvent::ToggleKey);
    });
  return true;
}

void WindowFullscreen::step(FullscreenEvent event) {
  const FullscreenAction action = on_fullscreen_event(m_state, event);
  if (action.window == WindowChange::Enter) enter();
  if (action.window == WindowChange::Leave) leave();
  if (action.end_page_fullscreen && m_run_in_page) m_run_in_page(kEndPageFullscreen);
}

void WindowFullscreen::enter() {
  // Entering twice would record the frameless, monitor-sized window as the windowed place, and
  // leave() could not bring the old one back.
  if (m_windowed) return;
  WindowedPlace place;
  place.placement.length = sizeof(place.placement);
  if (!GetWindowPlacement(m_window, &place.placement)) return;
  place.style = GetWindowLongPtrW(m_window, GWL_STYLE);
  place.extended_style = GetWindowLongPtrW(m_window, GWL_EXSTYLE);
  place.maximized = IsZoomed(m_window);
  // Not maximised while it covers the monitor, so that leaving maximises it again for real.
  SetWindowLongPtrW(m_window, GWL_STYLE, (place.style & ~(kFrame | WS_MAXIMIZE)) | WS_POPUP);
  SetWindowLongPtrW(m_window, GWL_EXSTYLE, place.extended_style & ~kFrameExtended);
  // Filled before the window is moved, because SetWindowPos sends its messages before it returns:
  // a handler that asks is_fullscreen() during them already gets true.
  m_windowed = place;
  cover_monitor();
}

void WindowFullscreen::leave() {
  if (!m_windowed) return;
  // Emptied first, so that during the messages sent by the calls below is_fullscreen() is already
  // false and cover_monitor_again() does nothing.
  const WindowedPlace place = *std::exchange(m_windowed, std::nullopt);
  // The frame comes back; the window stays as shown or hidden, and as minimised, as it is now.
  constexpr LONG_PTR kKept = WS_VISIBLE | WS_MINIMIZE;
  const LONG_PTR now = GetWindowLongPtrW(m_window, GWL_STYLE);
  // The kept bits come from the present style and the rest from the recorded one: a window
  // recorded as visible but hidden since loses WS_VISIBLE here and stays hidden. WS_MAXIMIZE is
  // left out because SetWindowPlacement below does the maximising.
  SetWindowLongPtrW(m_window, GWL_STYLE, (place.style & ~(kKept | WS_MAXIMIZE)) | (now & kKept));
  SetWindowLongPtrW(m_window, GWL_EXSTYLE, place.extended_style);
  // A changed frame shows only after SWP_FRAMECHANGED. The zeros are ignored, as the flags keep
  // place and size until the placement is set below.
  SetWindowPos(m_window, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE |
                   SWP_FRAMECHANGED);
  WINDOWPLACEMENT placement = place.placement;
  // Recorded flags are dropped, so that WPF_RESTORETOMAXIMIZED is set only where it is chosen
  // below.
  placement.flags = 0;
  if (!(now & WS_VISIBLE)) {
    placement.showCmd = SW_HIDE;
  } else if (now & WS_MINIMIZE) {
    placement.showCmd = SW_SHOWMINNOACTIVE;
    // The window stays minimised now; the flag makes its next restore a maximised one.
    if (place.maximized) placement.flags = WPF_RESTORETOMAXIMIZED;
  } else {
    placement.showCmd = place.maximized ? SW_SHOWMAXIMIZED : SW_SHOWNOACTIVATE;
  }
  SetWindowPlacement(m_window, &placement);
}

void WindowFullscreen::cover_monitor() {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (!GetMonitorInfoW(MonitorFromWindow(m_window, MONITOR_DEFAULTTONEAREST), &info)) return;
  // The whole monitor, taskbar included, unlike rcWork. The coordinates are those of the virtual
  // screen and can be negative: a monitor from -1920 to 0 has a width of 0 - (-1920) = 1920.
  const RECT& area = info.rcMonitor;
  SetWindowPos(m_window, HWND_TOP, area.left, area.top, area.right - area.left,
               area.bottom - area.top, SWP_FRAMECHANGED | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
}

HRESULT wire_fullscreen(ICoreWebView2Controller* controller, ICoreWebView2* view,
                        const std::shared_ptr<WindowFullscreen>& fullscreen) {
  const std::weak_ptr<WindowFullscreen> weak = fullscreen;
  // Each add below overwrites the token: none of these handlers is removed by it.
  EventRegistrationToken token;

  auto page = ComPtr<ICoreWebView2ContainsFullScreenElementChangedEventHandler>::adopt(
      make_callback<ICoreWebView2ContainsFullScreenElementChangedEventHandler>(
          IID_ICoreWebView2ContainsFullScreenElementChangedEventHandler,
          std::function<HRESULT(ICoreWebView2*, IUnknown*)>(
              [weak](ICoreWebView2* sender, IUnknown*) {
                if (auto fullscreen = weak.lock(); fullscreen && sender)
                  fullscreen->on_page_fullscreen_changed(sender);
                return S_OK;
              })));
  if (HRESULT added = view->add_ContainsFullScreenElementChanged(page.get(), &token); FAILED(added))
    return added;

  auto keys = ComPtr<ICoreWebView2AcceleratorKeyPressedEventHandler>::adopt(
      make_callback<ICoreWebView2AcceleratorKeyPressedEventHandler>(
          IID_ICoreWebView2AcceleratorKeyPressedEventHandler,
          std::function<HRESULT(ICoreWebView2Controller*,
                                ICoreWebView2AcceleratorKeyPressedEventArgs*)>(
              [weak](ICoreWebView2Controller*, ICoreWebView2AcceleratorKeyPressedEventArgs* args) {
                if (auto fullscreen = weak.lock(); fullscreen && args)
                  fullscreen->on_accelerator_key(args);
                return S_OK;
              })));
  // When this fails, the handler added above stays on the view, and the caller gets the error.
  if (HRESULT added = controller->add_AcceleratorKeyPressed(keys.get(), &token); FAILED(added))
    return added;

  auto ended = ComPtr<ICoreWebView2ProcessFailedEventHandler>::adopt(
      make_callback<ICoreWebView2ProcessFailedEventHandler>(
          IID_ICoreWebView2ProcessFailedEventHandler,
          std::function<HRESULT(ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs*)>(
              [weak](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs* args) {
                COREWEBVIEW2_PROCESS_FAILED_KIND kind;
                if (!args || FAILED(args->get_ProcessFailedKind(&kind))) return S_OK;
                // A hung page, or a helper or frame process, leaves the page standing.
                if (kind != COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED &&
                    kind != COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED)
                  return S_OK;
                if (auto fullscreen = weak.lock()) fullscreen->on_page_ended();
                return S_OK;
              })));
  return view->add_ProcessFailed(ended.get(), &token);
}

}  // namespace vellmoor::win32
