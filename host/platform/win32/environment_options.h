// The options a WebView2 environment starts with: the engine's command-line switches, from the
// window record. The SDK's own implementation needs WRL, which mingw-w64 lacks.
#pragma once

#include <string>

#include "platform/win32/webview2_support.h"

namespace vellmoor::win32 {

// A new options object holding one reference, for the caller to release.
ICoreWebView2EnvironmentOptions* make_environment_options(const std::string& browser_arguments);

}  // namespace vellmoor::win32
