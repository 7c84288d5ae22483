// What a window shows when the engine process behind its page ends or stops answering, or when
// its page cannot be loaded: the page comes back, or a native message (GTK widgets, not web
// content) says what happened with a button that loads it again, and a bar asks whether to wait
// for a hung page or reload it. A page that could not be loaded is tried again by itself too.
// The decisions are the core's (windows/page_end.h, page_hang.h, load_failure.h).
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

// A page that ended and waits for the player's button is loaded again, and one that could not be
// loaded is tried again at once; else nothing happens.
// Called before the window is brought forward, so that it never comes forward blank.
void revive_ended_page(WebKitWebView* view);

}  // namespace vellmoor::gtk
