// The loader's two functions, as WebView2Loader.dll exports them, and the library's last word
// when the process ends. A stand-in for tests: built into a test folder of its own and never
// installed (mode.h says what it does).
#include <objbase.h>

#include <cstring>
#include <utility>

#include "connection.h"
#include "environment.h"
#include "loop.h"
#include "mode.h"
#include "registry.h"
#include "start_failures.h"

namespace {

// The runtime mode's start, at the first call on the host's UI thread.
void start_runtime() {
  static bool started = false;
  if (std::exchange(started, true)) return;
  stand_in::start_loop();
  stand_in::connect_to_test();
  stand_in::when_loop_ends([] {
    stand_in::report_leftovers("alive when the message loop ended",
                               "not completed when the message loop ended");
    stand_in::report("loop_ended", {{"alive", stand_in::live_objects()},
                                    {"deferrals", stand_in::pending_deferrals()}});
  });
}

}  // namespace

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE
    GetAvailableCoreWebView2BrowserVersionString(PCWSTR, LPWSTR* version) {
  if (!version) return E_POINTER;
  *version = nullptr;
  const stand_in::Mode mode = stand_in::mode();
  if (mode == stand_in::Mode::NoRuntime) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  if (mode == stand_in::Mode::Runtime) start_runtime();
  auto* text = static_cast<wchar_t*>(CoTaskMemAlloc(sizeof(stand_in::kBrowserVersion)));
  if (!text) return E_OUTOFMEMORY;
  std::memcpy(text, stand_in::kBrowserVersion, sizeof(stand_in::kBrowserVersion));
  *version = text;
  return S_OK;
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE CreateCoreWebView2EnvironmentWithOptions(
    PCWSTR browser_folder, PCWSTR data_folder, ICoreWebView2EnvironmentOptions* options,
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
  const stand_in::Mode mode = stand_in::mode();
  if (mode != stand_in::Mode::Runtime) return stand_in::start_failing_environment(mode, handler);
  start_runtime();
  return stand_in::create_environment(browser_folder, data_folder, options, handler);
}

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  // Objects the host still holds when the process ends were never released: a real runtime
  // would have kept their browser resources until then.
  if (reason == DLL_PROCESS_DETACH)
    stand_in::report_leftovers("still alive at exit", "never completed");
  return TRUE;
}
