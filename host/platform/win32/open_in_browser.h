// How an adapter hands an address to the system's handler for it: the shell posts the work to
// the worker pool, since starting a program may take a while.
#pragma once

#include <functional>
#include <string>

namespace vellmoor::win32 {

using OpenInBrowser = std::function<void(std::string)>;

}  // namespace vellmoor::win32
