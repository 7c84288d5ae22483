#include "windows/view_retry.h"

#include <array>

namespace vellmoor {

namespace {

using std::chrono::milliseconds;

// Each wait twice the one before: the first try comes soon, the last some seconds after the
// first failure.
constexpr std::array<milliseconds, kViewTries - 1> kWaits{milliseconds(500), milliseconds(1000),
                                                          milliseconds(2000)};

}  // namespace

std::optional<milliseconds> view_retry_wait(int failed, ViewFailure failure) {
  if (failure == ViewFailure::InvalidState) return std::nullopt;
  if (failed < 1 || failed >= kViewTries) return std::nullopt;
  return kWaits[static_cast<std::size_t>(failed - 1)];
}

}  // namespace vellmoor
