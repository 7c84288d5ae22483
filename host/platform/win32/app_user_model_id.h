// The launcher's identity on the taskbar. Windows groups windows into one taskbar button, and a
// pinned shortcut with them, by their Application User Model ID. The engine gives a window with
// none a generated one when it makes its web view, and the shortcut would have its own: a pinned
// launcher and the running one would stand as two buttons. The process and the installer's
// Start menu shortcut carry the same ID instead.
#pragma once

namespace vellmoor::win32 {

// Sets the process's ID; before the first window, which takes it from the process.
void set_app_user_model_id();

}  // namespace vellmoor::win32
