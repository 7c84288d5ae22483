/*
 * Decides by a named mutex which start of the launcher is the first, and lets later starts wake
 * it. The first has to go on and create its listener window; a second finds that window by its
 * class, passes it the right to the foreground and posts a registered message, which the window
 * procedure turns into a call of the stored handler.
 */
#include "platform/win32/single_instance.h"

#include <windows.h>

#include <string>

#include "config/package_info.h"
#include "platform/win32/wide_text.h"

namespace vellmoor::win32 {

namespace {

constexpr const wchar_t* kListenerClass = L"VellmoorLauncherInstance";

UINT bring_forward_message() {
  static const UINT message = RegisterWindowMessageW(L"VellmoorLauncherBringForward");
  return message;
}

std::function<void()>& second_start_handler() {
  static std::function<void()> handler;
  return handler;
}

LRESULT CALLBACK listener_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Registration gives 0 on failure, and 0 is also WM_NULL, which must not count as a request.
  if (message == bring_forward_message() && message != 0) {
    if (auto& handler = second_start_handler()) handler();
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

InstanceRole claim_instance() {
  const std::wstring name = L"Local\\" + to_wide(package::kAppId);
  // The handle stays open for the whole run: the name is the launcher's while it runs.
  HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
  // The last error must be read before another call can change it. Without a mutex the start
  // counts as first, so the launcher still runs.
  if (!mutex || GetLastError() != ERROR_ALREADY_EXISTS) return InstanceRole::First;
  if (HWND running = FindWindowExW(HWND_MESSAGE, nullptr, kListenerClass, nullptr)) {
    DWORD process = 0;
    GetWindowThreadProcessId(running, &process);
    // Only the process in the foreground may hand the foreground on.
    AllowSetForegroundWindow(process ? process : ASFW_ANY);
    PostMessageW(running, bring_forward_message(), 0, 0);
  }
  return InstanceRole::Second;
}

void listen_for_second_starts(std::function<void()> on_second_start) {
  // Stored before the window exists, so the first request already finds it.
  second_start_handler() = std::move(on_second_start);
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = listener_procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = kListenerClass;
  RegisterClassExW(&window_class);
  CreateWindowExW(0, kListenerClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                  GetModuleHandleW(nullptr), nullptr);
}

}  // namespace vellmoor::win32
