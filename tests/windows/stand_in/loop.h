// The thread whose message loop carries everything the stand-in raises: the one that first calls
// the library (the host's UI thread). A message-only window of the stand-in's own on that thread
// runs posted tasks, so that events and completions come later, from the host's own loop, never
// inside the call that caused them.
#pragma once

#include <windows.h>

#include <functional>

namespace stand_in {

// On the calling thread, once; later calls do nothing.
void start_loop();
DWORD loop_thread();
bool on_loop_thread();

// From any thread: runs `task` on the loop thread when its loop next dispatches.
void post(std::function<void()> task);

// Called on the loop thread when its loop retrieves WM_QUIT.
void when_loop_ends(std::function<void()> callback);

}  // namespace stand_in
