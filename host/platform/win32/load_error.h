// The engine's reason for a navigation that did not complete, in the window rules' terms
// (windows/load_failure.h).
#pragma once

#include "platform/win32/webview2_support.h"
#include "windows/load_failure.h"

namespace vellmoor::win32 {

// `status` as NavigationCompleted gives it for a navigation that failed without an answer from
// the website (a website's own error page carries an HTTP status and is no failure).
LoadFailure load_failure_of(COREWEBVIEW2_WEB_ERROR_STATUS status);

}  // namespace vellmoor::win32
