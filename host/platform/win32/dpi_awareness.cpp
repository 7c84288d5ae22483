#include "platform/win32/dpi_awareness.h"

namespace vellmoor::win32 {

namespace {

// A library of the system folder, never one found beside the executable or on the search path.
HMODULE system_library(const wchar_t* name) {
  return LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

template <class Function>
Function lookup(HMODULE module, const char* name) {
  if (!module) return nullptr;
  // GetProcAddress gives a generic function pointer; the caller names the real signature.
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

void apply_dpi_awareness(const DpiFunctions& functions) {
  if (functions.set_awareness_context) {
    if (!functions.set_awareness_context(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2))
      functions.set_awareness_context(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE);
  } else if (functions.set_awareness) {
    functions.set_awareness(PROCESS_PER_MONITOR_DPI_AWARE);
  } else if (functions.set_aware) {
    functions.set_aware();
  }
}

void set_dpi_awareness() {
  // The libraries stay loaded for the rest of the run; shcore is loaded only when the newer
  // user32 function is missing.
  HMODULE user32 = system_library(L"user32.dll");
  DpiFunctions functions;
  functions.set_awareness_context =
      lookup<decltype(functions.set_awareness_context)>(user32, "SetProcessDpiAwarenessContext");
  if (!functions.set_awareness_context) {
    functions.set_awareness = lookup<decltype(functions.set_awareness)>(
        system_library(L"shcore.dll"), "SetProcessDpiAwareness");
  }
  functions.set_aware = lookup<decltype(functions.set_aware)>(user32, "SetProcessDPIAware");
  apply_dpi_awareness(functions);
}

}  // namespace vellmoor::win32
