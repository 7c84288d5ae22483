// The one place where work moves to the event loop's thread: only that thread touches windows
// and web views. Each platform implements it over the core's hand-off queue, with its own way of
// waking the loop (an idle source on GTK's main context, a message to a message-only window of
// the loop's thread on Win32).
#pragma once

#include <functional>

#include "base/result.h"

namespace vellmoor {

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

}  // namespace vellmoor
