// Work for the loop's thread after a wait, with no window to carry the timer: a window may go
// before its wait is over, and the work itself checks what is still there.
#pragma once

#include <windows.h>

#include <functional>

namespace vellmoor::win32 {

// Runs `work` once on the calling thread's message loop, `milliseconds` from now. Loop thread
// only. False when the system gave no timer (the work never runs).
bool run_after(UINT milliseconds, std::function<void()> work);

}  // namespace vellmoor::win32
