// The Windows Application event log, where a player, or support with the player, can read what
// went wrong after the launcher is gone: a windowed program's stderr reaches no one. Lines go
// under the product's name as their source, which needs no registration: the system shows such
// an event's text as it was given, with a note that the source has no message file.
#pragma once

#include <string_view>

namespace vellmoor::win32 {

enum class EventKind {
  Error,    // the run ends with it
  Warning,  // a window shows the player a message, or tries again
};

// Adds one event with the line as its text. Any thread; a log that cannot be written is let be.
void log_event(std::string_view line, EventKind kind);

}  // namespace vellmoor::win32
