// The waits of the host's own tries again (a page that could not be loaded, a web view that
// could not be made) keep their rules' schedules. Tests that must see several tries may shorten
// the clock by a whole factor (VELLMOOR_TEST_RETRY_DIVISOR, 1 to 1000); what the host writes
// still names the rules' own waits.
#pragma once

#include <windows.h>

#include <chrono>

namespace vellmoor::win32 {

// The wait to give the system's timer for a rule's wait.
UINT retry_timer_milliseconds(std::chrono::milliseconds wait);

}  // namespace vellmoor::win32
