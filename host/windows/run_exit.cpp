/*
 * Decides from a window's removal whether the run ends and with which status.
 */
#include "windows/run_exit.h"

namespace vellmoor {

std::optional<int> exit_status_after(const WindowRegistry::Removal& removal, WindowGone how) {
  // An unknown label can leave a count of 0 too, so `removed` is tested as well.
  if (!removal.removed || removal.remaining > 0) return std::nullopt;
  return how == WindowGone::Closed ? 0 : kRunFailed;
}

bool RunStatus::ends_after(const WindowRegistry::Removal& removal, WindowGone how) {
  const std::optional<int> status = exit_status_after(removal, how);
  if (!status) return false;
  if (m_status == 0) m_status = *status;
  return true;
}

}  // namespace vellmoor
