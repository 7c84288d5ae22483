// One WebView2 environment per data folder, shared by every window whose profile is there: the
// windows of the launcher share one browsing profile.
#pragma once

#include <functional>

#include "base/result.h"
#include "config/window_config.h"
#include "platform/win32/com_ptr.h"
#include "platform/win32/webview2_support.h"

namespace vellmoor::win32 {

using EnvironmentReady = std::function<void(Result<ComPtr<ICoreWebView2Environment>>)>;

// Calls `ready` on the loop thread with the environment of the record's data folder, made on
// first use. Loop thread only.
void environment_for(const WindowConfig& config, EnvironmentReady ready);

}  // namespace vellmoor::win32
