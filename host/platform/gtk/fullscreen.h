// Fullscreen in a window that takes the fullscreen key: F11 toggles it, and the window follows
// the page's Fullscreen API and goes back to how it was when the page leaves.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "config/window_config.h"

namespace vellmoor::gtk {

// Nothing happens for windows whose kind does not take the key: they keep the engine's own
// handling of the page's fullscreen.
void wire_fullscreen(GtkWindow* window, WebKitWebView* view, const WindowConfig& config);

}  // namespace vellmoor::gtk
