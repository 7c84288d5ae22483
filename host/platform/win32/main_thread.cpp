#include "platform/win32/main_thread.h"

#include <windows.h>

#include <atomic>
#include <future>

namespace vellmoor::win32 {

namespace {

using Work = std::function<void()>;

constexpr UINT kRunWork = WM_APP + 1;
constexpr const wchar_t* kClassName = L"VellmoorMainThreadHandOff";

std::atomic<HWND> g_window{nullptr};
std::atomic<DWORD> g_thread{0};

LRESULT CALLBACK hand_off_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kRunWork) {
    auto* work = reinterpret_cast<Work*>(lparam);
    (*work)();
    delete work;
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

void init_main_thread() {
  if (g_window.load()) return;
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = hand_off_procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = kClassName;
  RegisterClassExW(&window_class);
  g_thread = GetCurrentThreadId();
  g_window = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
}

bool on_main_thread() {
  return GetCurrentThreadId() == g_thread.load();
}

void run_on_main(Work work) {
  auto* queued = new Work(std::move(work));
  // A full queue is the only reason for refusal (ten thousand messages); the work is then lost,
  // as it would be once the loop has ended.
  if (!PostMessageW(g_window.load(), kRunWork, 0, reinterpret_cast<LPARAM>(queued))) delete queued;
}

void run_on_main_and_wait(Work work) {
  if (on_main_thread()) {
    work();
    return;
  }
  std::promise<void> done;
  run_on_main([&] {
    work();
    done.set_value();
  });
  done.get_future().wait();
}

}  // namespace vellmoor::win32
