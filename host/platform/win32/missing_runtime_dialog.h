// The one failure that the player sees: the dialog saying that the WebView2 runtime is missing.
#pragma once

namespace vellmoor::win32 {

// Shows the task dialog, with no owner window, until OK, Esc or the close button ends it; its
// link opens the runtime's download page with the system's handler and leaves the dialog open.
// Does nothing if the system's task dialog is not available.
void show_missing_runtime_dialog();

}  // namespace vellmoor::win32
