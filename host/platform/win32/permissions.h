// The answer to every permission a page asks the engine for, by the core's table per window.
#pragma once

#include "platform/win32/webview2_support.h"
#include "policy/permission_policy.h"
#include "windows/window_kind.h"

namespace vellmoor::win32 {

// The core's kind for the engine's; kinds the core has no name for are Unknown.
PermissionKind permission_kind_of(COREWEBVIEW2_PERMISSION_KIND kind);

HRESULT on_permission_requested(WindowKind window, ICoreWebView2PermissionRequestedEventArgs* args);

}  // namespace vellmoor::win32
