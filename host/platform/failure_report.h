// A failure a player can be asked about: one that ends the run, or a window that could not be
// made. A windowed program's stderr reaches no one on a player's machine, so each platform also
// keeps the line where the player, or support, can find it afterwards, if the system has such a
// place.
#pragma once

#include <string_view>

namespace vellmoor {

// Writes the line to stderr, and to the system's log for programs where there is one. Any
// thread.
void report_failure(std::string_view line);

}  // namespace vellmoor
