// When a window's web view could not be made. The engine's own advice is to try again, from a
// new environment, since an update of the engine can take away the version an old environment
// was made with; but not when it says the data folder is held by running views made with other
// options, which no new try mends. A few tries over a few seconds ride out an update in
// progress; after them the failure is the window's, as it would have been at once.
#pragma once

#include <chrono>
#include <optional>

namespace vellmoor {

enum class ViewFailure {
  Other,         // anything the engine may get past on a new try
  InvalidState,  // the folder's running views were made with other options
};

// The tries in all, the first one included.
inline constexpr int kViewTries = 4;

// After `failed` tries in a row, the last of them ending with `failure`: the wait before the
// next try, or none when the window's view is not to be tried again.
std::optional<std::chrono::milliseconds> view_retry_wait(int failed, ViewFailure failure);

}  // namespace vellmoor
