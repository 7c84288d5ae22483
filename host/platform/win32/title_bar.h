// The title bar's light or dark look. The system draws it light unless a window asks DWM for
// immersive dark mode, which systems from Windows 10 1809 have; on older ones nothing is asked.
// A window without a theme of its own follows the player's setting for apps, also when it
// changes while the window is open.
#pragma once

#include <windows.h>

#include <optional>

#include "config/window_config.h"

namespace vellmoor::win32 {

// The DWM attribute that turns dark mode on for a system of this build: 20 from the build where
// it took its documented number, 19 on the builds before that have it, none on older ones.
std::optional<DWORD> dark_mode_attribute(DWORD build);

// The player's setting for apps: dark when AppsUseLightTheme is 0, light otherwise.
bool system_apps_dark();

// The build number of the running system, as the system says it (not as a manifest allows).
DWORD system_build();

// DwmSetWindowAttribute, or null where dwmapi.dll lacks it; replaceable by a test.
using SetWindowAttribute = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
SetWindowAttribute dwm_set_window_attribute();

// Asks for the title bar the record's theme and the player's setting make, where the system can.
void apply_title_bar_theme(HWND window, const WindowConfig& config, bool system_dark,
                           DWORD build = system_build(),
                           SetWindowAttribute set_attribute = dwm_set_window_attribute());

// Whether a WM_SETTINGCHANGE says the player's light or dark setting may have changed.
bool is_colour_setting_change(LPARAM lparam);

}  // namespace vellmoor::win32
