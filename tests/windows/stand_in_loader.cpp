// A stand-in for the WebView2 loader library, for running the real launcher under Wine, where no
// WebView2 runtime exists: the launcher finds a runtime and makes its window, and the web view
// never comes. It is built into a test folder of its own and is never installed.
//
// VELLMOOR_STAND_IN in the environment chooses what it does:
//   wait    the environment is being made for ever, as with a runtime that is slow to start
//   fail    making the environment fails with E_FAIL, reported later on the calling thread as
//           the runtime reports it
//   refuse  making the environment fails at once with E_ACCESSDENIED, with no call back
// Without it, or with any other value, it says that no runtime is installed: a launcher that
// finds this library beside it by mistake shows the missing-runtime dialog and ends.
#include <objbase.h>

#include <cstring>
#include <cwchar>
#include <vector>

#include "platform/win32/webview2_support.h"

namespace {

enum class Mode { NoRuntime, Wait, Fail, Refuse };

Mode mode() {
  wchar_t value[16] = {};
  const DWORD length = GetEnvironmentVariableW(L"VELLMOOR_STAND_IN", value, std::size(value));
  if (length == 0 || length >= std::size(value)) return Mode::NoRuntime;
  if (std::wcscmp(value, L"wait") == 0) return Mode::Wait;
  if (std::wcscmp(value, L"fail") == 0) return Mode::Fail;
  if (std::wcscmp(value, L"refuse") == 0) return Mode::Refuse;
  return Mode::NoRuntime;
}

using CompletedHandler = ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler;

// Handlers that are never called back: held for the rest of the run, as a runtime still
// starting holds them.
std::vector<CompletedHandler*> g_waiting;
// Handlers to be told of the failure once the calling thread's loop runs again.
std::vector<CompletedHandler*> g_failing;

void CALLBACK report_failures(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  std::vector<CompletedHandler*> handlers;
  handlers.swap(g_failing);
  for (CompletedHandler* handler : handlers) {
    handler->Invoke(E_FAIL, nullptr);
    handler->Release();
  }
}

}  // namespace

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE
    GetAvailableCoreWebView2BrowserVersionString(PCWSTR, LPWSTR* version) {
  if (!version) return E_POINTER;
  *version = nullptr;
  if (mode() == Mode::NoRuntime) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  static constexpr wchar_t kVersion[] = L"0.0.0.0 stand-in";
  auto* text = static_cast<wchar_t*>(CoTaskMemAlloc(sizeof(kVersion)));
  if (!text) return E_OUTOFMEMORY;
  std::memcpy(text, kVersion, sizeof(kVersion));
  *version = text;
  return S_OK;
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE
    CreateCoreWebView2EnvironmentWithOptions(PCWSTR, PCWSTR, ICoreWebView2EnvironmentOptions*,
                                             CompletedHandler* handler) {
  if (!handler) return E_POINTER;
  switch (mode()) {
    case Mode::NoRuntime:
      return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    case Mode::Refuse:
      return E_ACCESSDENIED;
    case Mode::Wait:
      handler->AddRef();
      g_waiting.push_back(handler);
      return S_OK;
    case Mode::Fail:
      // A thread timer: its callback runs from the calling thread's message loop.
      if (!SetTimer(nullptr, 0, 0, report_failures)) return HRESULT_FROM_WIN32(GetLastError());
      handler->AddRef();
      g_failing.push_back(handler);
      return S_OK;
  }
  return E_UNEXPECTED;
}
