// A failure that escaped a handler the system or the engine called (a window procedure, a COM
// callback). It must not cross back into their code: the handler ends, the failure is held, and
// the event loop ends with it once the message being dispatched is done.
#pragma once

#include <exception>
#include <optional>
#include <string>

namespace vellmoor::win32 {

// Holds the exception in flight, described; the first one held is the one told.
void hold_failure(std::exception_ptr failure);

// The line for stderr about the held failure, once; nothing when none is held.
std::optional<std::string> take_held_failure();

// Runs `handler`, holding whatever it throws; gives `if_failed` back then.
template <class Result, class Handler>
Result run_holding_failure(Handler&& handler, Result if_failed) {
  try {
    return handler();
  } catch (...) {
    hold_failure(std::current_exception());
    return if_failed;
  }
}

}  // namespace vellmoor::win32
