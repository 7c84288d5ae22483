// On Linux the stderr of a program started from the desktop reaches the session's own log (the
// journal, or ~/.xsession-errors), where a player can find it: the line goes there alone.
#include "platform/failure_report.h"

#include <cstdio>

namespace vellmoor {

void report_failure(std::string_view line) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace vellmoor
