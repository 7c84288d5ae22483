#include "platform/win32/event_log.h"

#include <windows.h>

#include <string>

#include "config/package_info.h"
#include "platform/win32/wide_text.h"

namespace vellmoor::win32 {

namespace {

// Opened once for the run and kept: the handle may be used from any thread.
HANDLE event_source() {
  static const HANDLE source =
      RegisterEventSourceW(nullptr, to_wide(package::kProductName).c_str());
  return source;
}

}  // namespace

void log_event(std::string_view line, EventKind kind) {
  const HANDLE source = event_source();
  if (!source) return;
  const std::wstring text = to_wide(line);
  LPCWSTR strings[] = {text.c_str()};
  ReportEventW(source, kind == EventKind::Error ? EVENTLOG_ERROR_TYPE : EVENTLOG_WARNING_TYPE, 0, 0,
               nullptr, 1, 0, strings, nullptr);
}

}  // namespace vellmoor::win32
