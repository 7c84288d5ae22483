// The web engine's context menu, trimmed to what the core's table keeps for the window's kind.
#pragma once

#include <webkit2/webkit2.h>

#include "windows/window_kind.h"

namespace vellmoor::gtk {

// Call once for each web view. The page's own "contextmenu" handling runs first and is left as
// it is; this only trims the menu the engine would show. With G_MESSAGES_DEBUG naming the log
// domain "vellmoor-menu", each menu is logged as offered and as shown.
void trim_context_menus(WebKitWebView* view, WindowKind kind);

}  // namespace vellmoor::gtk
