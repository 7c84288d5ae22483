// The process's DPI awareness, set once while the application is built, before the first window.
#pragma once

#include <windows.h>

#include <shellscalingapi.h>

namespace vellmoor::win32 {

// The system's three ways of declaring DPI awareness, newest first. Each may be missing: the
// executable imports none of them, so that it starts on systems that lack the newer ones.
struct DpiFunctions {
  BOOL(WINAPI* set_awareness_context)(DPI_AWARENESS_CONTEXT) = nullptr;  // user32
  HRESULT(WINAPI* set_awareness)(PROCESS_DPI_AWARENESS) = nullptr;       // shcore
  BOOL(WINAPI* set_aware)() = nullptr;                                   // user32
};

// Uses the newest function present: per-monitor awareness version 2 (per-monitor awareness if
// the system refuses version 2), else per-monitor awareness, else system-wide awareness.
void apply_dpi_awareness(const DpiFunctions& functions);

// Looks the functions up in user32 and shcore and applies them.
void set_dpi_awareness();

}  // namespace vellmoor::win32
