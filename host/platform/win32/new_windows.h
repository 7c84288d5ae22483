// A page's request for a new window: the launcher never opens one; the core's rule says whether
// the address goes to the system instead.
#pragma once

#include "platform/win32/open_in_browser.h"
#include "platform/win32/webview2_support.h"

namespace vellmoor::win32 {

HRESULT on_new_window_requested(ICoreWebView2NewWindowRequestedEventArgs* args,
                                const OpenInBrowser& open_outside);

}  // namespace vellmoor::win32
