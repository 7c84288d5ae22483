// What a window shows when the engine process behind its page ends or stops answering, or when
// its page cannot be loaded: the page comes back, or a native message (GTK widgets, not web
// content) says what happened with a button that loads it again, and a bar asks whether to wait
// for a hung page or reload it. A page that could not be loaded is tried again by itself too.
// Every decision is the core's page watch (windows/page_watch.h); this turns WebKitGTK's signals
// into its events and carries out its actions with GTK widgets and GLib timeouts.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "windows/window_kind.h"

namespace vellmoor::gtk {

// Puts `view` in a container with the message and the bars and watches its engine process.
// `label` names the window on stderr; `start_url` is its first page. Returns the container,
// the widget to put in the window.
GtkWidget* watch_web_process(WebKitWebView* view, const std::string& label,
                             const std::string& start_url);

// The window is about to come forward (Play): the watch loads a page that ended and waits for the
// player's button again, and tries one that could not be loaded again at once, so that the window
// never comes forward blank.
void revive_ended_page(WebKitWebView* view);

}  // namespace vellmoor::gtk
