// The one place where work moves to the event loop's thread: only that thread touches windows
// and web views. Work is posted as a message to a message-only window of that thread.
#pragma once

#include <functional>

namespace vellmoor::win32 {

// Makes the calling thread the event loop's thread; called once, before any hand-off.
void init_main_thread();

// Queues the work for the loop's thread; it runs on a later turn of the loop, never inside the
// caller, even when the caller is that thread.
void run_on_main(std::function<void()> work);

// Runs the work on the loop's thread and waits for it; on that thread it runs at once.
void run_on_main_and_wait(std::function<void()> work);

bool on_main_thread();

}  // namespace vellmoor::win32
