// The launcher page's status lines, said by a screen reader as each new message appears.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace vellmoor::gtk {

// Puts `content` (the window's content, which holds `view`) in an overlay with a native object
// that a screen reader presents whenever it is shown, and has a script of the host's own world
// report each change of the page's live status lines once the page has loaded. Each message the
// core lets through (status_announcement) becomes the object's name, and the object is shown
// again, while the window is the active one. Returns the widget to put in the window.
GtkWidget* announce_status_lines(WebKitWebView* view, GtkWidget* content);

}  // namespace vellmoor::gtk
