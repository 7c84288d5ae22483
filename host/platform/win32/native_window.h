// The native top-level window of one web view, from its record: style, size in logical pixels
// scaled by the monitor's DPI, limits, centring, icon and background.
#pragma once

#include <windows.h>

#include "config/window_config.h"

namespace vellmoor::win32 {

inline constexpr const wchar_t* kWindowClassName = L"VellmoorLauncherWindow";

// Registers the class of the launcher's windows, whose messages go to `procedure`.
void register_window_class(WNDPROC procedure);

// Physical pixels per logical pixel for the window (1.0 at 96 DPI).
double window_scale(HWND window);

// Makes the window, hidden, sized and placed by the record. `state` reaches the procedure as
// the CREATESTRUCT's parameter.
HWND make_native_window(const WindowConfig& config, void* state);

// The background colour's brush, or null for the system's; the caller deletes it.
HBRUSH background_brush(const WindowConfig& config);

// WM_GETMINMAXINFO: the record's limits on the content, with the frame added.
void apply_size_limits(HWND window, const WindowConfig& config, MINMAXINFO& limits);

// Shows the window as the record asks: maximized, focused or not; a record with `visible` false
// leaves it hidden. A window the record asks fullscreen covers its monitor by then (fullscreen.h),
// and is shown as it is.
void show_native_window(HWND window, const WindowConfig& config);

}  // namespace vellmoor::win32
