// The GTK side of closing a window with a page (windows/window_close.h). The window's close
// request (the title bar, window_close) goes to the page first through the engine's own try to
// close it, which runs the page's beforeunload and asks the player when the page wants to keep
// them; the window goes when the engine says the page agreed, or when a page that does not answer
// has had its wait. Destroying the window at once, as GTK does by itself, left the page to end
// after its view was already going, and what it sent on its way out was lost now and then.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

namespace vellmoor::gtk {

// Takes over the window's close requests for its page in `view`; `label` names the window in what
// is said on stderr.
void close_through_page(GtkWindow* window, WebKitWebView* view, std::string label);

}  // namespace vellmoor::gtk
