// The Win32 side of closing a window with a page (windows/window_close.h): the page is sent away
// to about:blank, which gives it beforeunload, pagehide and visibilitychange, while the window
// waits a few seconds at most for that navigation to end; WebView2's Close gives the page
// nothing. The window goes on a turn of the loop of its own, never inside the engine's event.
#pragma once

#include <windows.h>

#include <WebView2.h>

#include "windows/window_close.h"

namespace vellmoor::win32 {

// The wait for a closing window's page, a timer of the window.
constexpr UINT_PTR kPageEndWaitTimer = 0x7120;
// Posted to a closing window when it is to go.
constexpr UINT kDestroyClosedWindow = WM_APP + 0x31;

// Carries out a step of the window's close: sends `view` away from its page and starts the wait,
// stops the wait, or has the window destroyed on the next turn of the loop.
void carry_out_close_step(CloseStep step, HWND window, ICoreWebView2* view);

// True when a top-level navigation that starts is the close's own, which no rule of the window
// cancels.
bool is_close_navigation(WindowClose& close, ICoreWebView2NavigationStartingEventArgs* args);

// What the end of a top-level navigation means to the window's close.
CloseStep close_navigation_ended(WindowClose& close,
                                 ICoreWebView2NavigationCompletedEventArgs* args);

}  // namespace vellmoor::win32
