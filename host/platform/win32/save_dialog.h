// The system's save dialog (IFileSaveDialog) for a download the rule lets the player save. It is
// modal for the window whose page made the file, opens in the player's Downloads folder with the
// page's name made safe (policy/download_name.h), takes only a file of the file system that can be
// written, and asks before it lets the player choose a file that is already there.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace vellmoor::win32 {

// Shows the dialog and waits for the player, running the dialog's own message loop: call it on
// the loop thread, never inside an engine's event. The chosen path, or nothing when the player
// cancelled, the owner went, or the dialog could not be shown (said on stderr).
std::optional<std::wstring> ask_where_to_save(HWND owner, const std::string& proposed_name);

}  // namespace vellmoor::win32
