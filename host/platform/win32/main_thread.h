// The one place where work moves to the event loop's thread: only that thread touches windows
// and web views. The queue is the core's hand-off; a message to a message-only window of that
// thread wakes the loop for it.
#pragma once

#include <functional>

#include "base/result.h"

namespace vellmoor::win32 {

// Makes the calling thread the event loop's thread; called once, before any hand-off.
void init_main_thread();
// The loop has ended: later work is refused, and work still queued is dropped unrun.
void close_main_thread();

// Queues the work for the loop's thread; it runs on a later turn of the loop, never inside the
// caller, even when the caller is that thread. False once the loop has ended.
bool run_on_main(std::function<void()> work);

// Runs the work on the loop's thread and waits for it; on that thread it runs at once. An error
// when the loop has ended, or ends, before the work ran.
Status run_on_main_and_wait(std::function<void()> work);

bool on_main_thread();

}  // namespace vellmoor::win32
