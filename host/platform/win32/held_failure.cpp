/*
 * Keeps the text of the first failure in one slot behind a mutex until it is taken. Later failures
 * are dropped while the slot is full; taking empties it, so the next one is held again.
 */
#include "platform/win32/held_failure.h"

#include <mutex>
#include <stdexcept>
#include <utility>

#include "config/package_info.h"

namespace vellmoor::win32 {

namespace {

std::mutex g_mutex;
std::optional<std::string> g_held;

std::string describe(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& exception) {
    return exception.what();
  } catch (...) {
    return "an unknown failure";
  }
}

}  // namespace

void hold_failure(std::exception_ptr failure) {
  // Described before locking, so the mutex guards the slot alone.
  const std::string line =
      "error while running the " + std::string(package::kProductName) + ": " + describe(failure);
  std::lock_guard lock(g_mutex);
  if (!g_held) g_held = line;
}

std::optional<std::string> take_held_failure() {
  std::lock_guard lock(g_mutex);
  return std::exchange(g_held, std::nullopt);
}

}  // namespace vellmoor::win32
