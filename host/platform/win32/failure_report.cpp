// On Windows the line also goes to the Application event log, as an error.
#include "platform/failure_report.h"

#include <cstdio>

#include "platform/win32/event_log.h"

namespace vellmoor {

void report_failure(std::string_view line) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
  win32::log_event(line, win32::EventKind::Error);
}

}  // namespace vellmoor
