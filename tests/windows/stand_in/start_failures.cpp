#include "start_failures.h"

#include <vector>

namespace stand_in {

namespace {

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

HRESULT start_failing_environment(Mode mode, CompletedHandler* handler) {
  if (!handler) return E_POINTER;
  switch (mode) {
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
    default:
      return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  }
}

}  // namespace stand_in
