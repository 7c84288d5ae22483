// The system's save dialog for a download the rule lets the player save. GtkFileChooserNative:
// the desktop portal's dialog where GTK uses one (inside a sandbox, or with GTK_USE_PORTAL=1),
// GTK's own dialog in this process otherwise. It is modal for the window whose page made the
// file, proposes the page's name made safe (policy/download_name.h) in the player's downloads
// folder, and asks before it lets the player choose a file that is already there. The engine
// writes the file only where the player chose, and replaces a file only when the dialog asked
// about it; a cancelled dialog cancels the download, so nothing is written. The file is never
// opened.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>

namespace vellmoor::gtk {

// Call from the engine's download-started, before the download asks where to go. `parent` may be
// null. `answered` runs once: when the player has answered, or when the download ended first.
void ask_where_to_save(WebKitDownload* download, GtkWindow* parent, std::function<void()> answered);

}  // namespace vellmoor::gtk
