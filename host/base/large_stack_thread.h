// Runs one piece of work on a new thread with a stack of a given size and waits for it: the
// calling thread does nothing else meanwhile.
#pragma once

#include <cstddef>
#include <functional>

#include "base/result.h"

namespace vellmoor {

// Fails, without running the work, with the system's description of why the thread could not
// be started.
Status run_on_large_stack(std::size_t stack_bytes, const std::function<void()>& work);

}  // namespace vellmoor
