// Bringing a window to the front. The system hands the foreground only to a program the player
// is using: when it refuses, one press and release of the left Alt key counts as the player's
// input, and it is asked once more.
#pragma once

#include <windows.h>

namespace vellmoor::win32 {

// The system calls this uses, replaceable by a test.
struct ForegroundCalls {
  BOOL(WINAPI* is_visible)(HWND);
  BOOL(WINAPI* is_minimised)(HWND);
  BOOL(WINAPI* set_foreground)(HWND);
  HWND(WINAPI* get_foreground)();
  UINT(WINAPI* send_input)(UINT, LPINPUT, int);
  HWND(WINAPI* set_focus)(HWND);
};

const ForegroundCalls& system_foreground_calls();

// To the front with the keyboard focus, if visible, not minimised and not there already. A
// window that is hidden or minimised is left as it is.
void focus_native_window(HWND window, const ForegroundCalls& calls = system_foreground_calls());

}  // namespace vellmoor::win32
