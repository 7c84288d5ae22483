// Where a web view may go: every navigation of the page and of its frames is put to the core's
// navigation rule before the engine starts it.
#pragma once

#include "platform/win32/open_in_browser.h"
#include "platform/win32/webview2_support.h"
#include "policy/host_navigations.h"
#include "policy/navigation_trail.h"
#include "windows/window_kind.h"

namespace vellmoor::win32 {

// NavigationStarting and FrameNavigationStarting alike. Every navigation is remembered in the
// view's trail, with what set it off, before the rule is asked: a download that answers it takes
// that record. `own` is the host's loads of the view's page, for a top-level navigation (null for
// a frame's, which the host never starts): the engine calls them the player's, and they are not.
HRESULT on_navigation_starting(WindowKind window, ICoreWebView2NavigationStartingEventArgs* args,
                               NavigationTrail& navigations, const OpenInBrowser& open_in_browser,
                               HostNavigations* own = nullptr);

}  // namespace vellmoor::win32
