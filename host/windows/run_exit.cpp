#include "windows/run_exit.h"

namespace vellmoor {

std::optional<int> exit_status_after(const WindowRegistry::Removal& removal, WindowGone how) {
  if (!removal.removed || removal.remaining > 0) return std::nullopt;
  return how == WindowGone::Closed ? 0 : kRunFailed;
}

}  // namespace vellmoor
