// The one place where work moves to the event loop's thread: only that thread touches GTK.
#pragma once

#include <functional>

namespace vellmoor::gtk {

// Queues the work on the main context; it runs on a later turn of the loop, never inside the
// caller, even when the caller is the main thread.
void run_on_main(std::function<void()> work);

// Runs the work on the main thread and waits for it; on the main thread it runs at once.
void run_on_main_and_wait(std::function<void()> work);

bool on_main_thread();

}  // namespace vellmoor::gtk
