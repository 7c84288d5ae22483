// Where a web view may go: every navigation of the page and of its frames is put to the core's
// navigation rule before the engine starts it.
#pragma once

#include "platform/win32/followed_links.h"
#include "platform/win32/open_in_browser.h"
#include "platform/win32/webview2_support.h"
#include "windows/window_kind.h"

namespace vellmoor::win32 {

// NavigationStarting and FrameNavigationStarting alike. A navigation the player started is
// remembered in `followed` before the rule is asked.
HRESULT on_navigation_starting(WindowKind window, ICoreWebView2NavigationStartingEventArgs* args,
                               FollowedLinks& followed, const OpenInBrowser& open_in_browser);

}  // namespace vellmoor::win32
