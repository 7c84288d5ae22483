// One launcher per session: a second start finds the running one by a named mutex in the
// session's namespace and asks it, through a message-only window of a known class, to bring
// its window forward; then it ends.
#pragma once

#include <functional>

namespace vellmoor::win32 {

enum class InstanceRole { First, Second };

// Claims the session's launcher mutex (kept until the process ends). A second start posts the
// running launcher's window its request and lets it take the foreground.
InstanceRole claim_instance();

// The first start's message-only window that hears a second start; loop thread only.
void listen_for_second_starts(std::function<void()> on_second_start);

}  // namespace vellmoor::win32
