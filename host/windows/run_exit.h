// When the run ends: the event loop goes on while any window is left. Once none is left the
// process ends, with status 0 when the last window was closed, and with the run's failure status
// when the last one to go is a window that could not be made: no window is left for the player,
// and a process left running without one would also turn every later start into a silent
// hand-over to it.
#pragma once

#include <optional>

#include "windows/window_registry.h"

namespace vellmoor {

// The exit status of a run that failed: at start, or with no window left to show for it.
inline constexpr int kRunFailed = 101;

enum class WindowGone {
  Closed,   // the native window was destroyed
  NotMade,  // registered, but making its native window or its web view failed
};

// The status the process ends with once `removal` took a window away; nothing while it goes on.
std::optional<int> exit_status_after(const WindowRegistry::Removal& removal, WindowGone how);

// A run's exit status as it goes. A failure sets it; the end that comes with the last window
// keeps one already set, so a run that failed never ends with 0.
class RunStatus {
 public:
  // The run failed: it ends with kRunFailed, or the status given.
  void fail(int status = kRunFailed) { m_status = status; }
  // True when `removal` ended the run (exit_status_after).
  bool ends_after(const WindowRegistry::Removal& removal, WindowGone how);
  int status() const { return m_status; }

 private:
  int m_status = 0;
};

}  // namespace vellmoor
