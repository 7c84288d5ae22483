// The GTK side of a window: the top-level window with its size, place, flags and icon.
#pragma once

#include <gtk/gtk.h>

#include "config/window_config.h"

namespace vellmoor::gtk {

// Makes the top-level window for the record, holding `content` (the web view) as its only
// child. It is not shown yet.
GtkWindow* make_native_window(const WindowConfig& config, GtkWidget* content, GdkPixbuf* icon);

// Shows the window as its record asks: centred, fullscreen, maximized, focused or not.
void show_native_window(GtkWindow* window, const WindowConfig& config);

// Brings the window to the front with the keyboard focus, unless it is hidden or minimized.
void focus_native_window(GtkWindow* window);

}  // namespace vellmoor::gtk
