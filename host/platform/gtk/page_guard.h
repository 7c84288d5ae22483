// What a page can set off in the engine besides bridge calls: navigations, new windows, context
// menus, drops and downloads.
// Each signal asks the core's decision and carries out the answer; nothing else happens here.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "policy/navigation_policy.h"

namespace vellmoor::gtk {

// Hands an address to the player's default browser; called on the main thread.
using OpenInBrowser = std::function<void(std::string url)>;

// Call once for each web view, before it loads anything.
void guard_web_view(WebKitWebView* view, WindowKind window, OpenInBrowser open_in_browser);

// Call once for each web context. A download is cancelled before anything is written, unless the
// rule lets the player save it: then the system's save dialog asks where (save_dialog.h).
void guard_downloads(WebKitWebContext* context);

}  // namespace vellmoor::gtk
