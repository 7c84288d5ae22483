/*
 * Carries the decisions of WindowClose out to Win32 and WebView2, and the engine's navigation
 * events back to it. carry_out_close_step turns a CloseStep into a navigation with a timer, or
 * into a posted message. The other two functions hand WindowClose the id of a navigation that
 * starts or ends, and answer at once while no close is under way.
 */
#include "platform/win32/window_closing.h"

#include <string>

#include "platform/win32/wide_text.h"

namespace vellmoor::win32 {

void carry_out_close_step(CloseStep step, HWND window, ICoreWebView2* view) {
  switch (step) {
    case CloseStep::Nothing:
      return;
    case CloseStep::EndPage: {
      const std::wstring blank = to_wide(std::string(kEndedPageAddress));
      // A view that will not navigate cannot end its page: the window goes as it is.
      if (!view || FAILED(view->Navigate(blank.c_str()))) {
        PostMessageW(window, kDestroyClosedWindow, 0, 0);
        return;
      }
      // Started only once Navigate has accepted the call, so the failure path above has no timer
      // to stop.
      SetTimer(window, kPageEndWaitTimer, static_cast<UINT>(kPageEndWait.count()), nullptr);
      return;
    }
    case CloseStep::StopWaiting:
      KillTimer(window, kPageEndWaitTimer);
      return;
    case CloseStep::Destroy:
      KillTimer(window, kPageEndWaitTimer);
      PostMessageW(window, kDestroyClosedWindow, 0, 0);
      return;
  }
}

bool is_close_navigation(WindowClose& close, ICoreWebView2NavigationStartingEventArgs* args) {
  if (!close.closing()) return false;
  LPWSTR uri = nullptr;
  UINT64 id = 0;
  // The id is read first: when that fails, get_Uri is not called and no string is left to free.
  if (FAILED(args->get_NavigationId(&id)) || FAILED(args->get_Uri(&uri))) return false;
  return close.own_navigation(take_string(uri), id);
}

CloseStep close_navigation_ended(WindowClose& close,
                                 ICoreWebView2NavigationCompletedEventArgs* args) {
  if (!close.closing()) return CloseStep::Nothing;
  UINT64 id = 0;
  BOOL success = FALSE;
  if (FAILED(args->get_NavigationId(&id)) || FAILED(args->get_IsSuccess(&success)))
    return CloseStep::Nothing;
  return close.navigation_ended(id, success != FALSE);
}

}  // namespace vellmoor::win32
