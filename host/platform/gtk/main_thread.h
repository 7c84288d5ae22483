// The one place where work moves to the event loop's thread: only that thread touches GTK. The
// queue is the core's hand-off; an idle source on the main context wakes the loop for it.
#pragma once

#include <functional>

#include "base/result.h"

namespace vellmoor::gtk {

// Makes the calling thread the event loop's thread; called once, before the loop runs.
void init_main_thread();
// The loop has ended: later work is refused, and work still queued is dropped unrun.
void close_main_thread();

// Queues the work on the main context; it runs on a later turn of the loop, never inside the
// caller, even when the caller is the main thread. False once the loop has ended.
bool run_on_main(std::function<void()> work);

// Runs the work on the main thread and waits for it; on the main thread it runs at once. An
// error when the loop has ended, or ends, before the work ran.
Status run_on_main_and_wait(std::function<void()> work);

bool on_main_thread();

}  // namespace vellmoor::gtk
