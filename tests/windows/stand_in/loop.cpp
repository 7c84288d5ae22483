/*
 * Turns closures into window messages, so that they run on the thread that called start_loop. post
 * moves each task to the heap and sends its pointer to a message-only window, whose procedure runs
 * and frees it. A hook on the same thread watches for WM_QUIT and fires the callback set by
 * when_loop_ends, which is kept only if start_loop came first.
 */
#include "loop.h"

#include <atomic>

namespace stand_in {

namespace {

constexpr UINT kRunTask = WM_APP + 0x5A;
constexpr wchar_t kClassName[] = L"VellmoorStandInLoop";

// Atomic because post and on_loop_thread read these from other threads.
std::atomic<HWND> g_window{nullptr};
std::atomic<DWORD> g_thread{0};
std::function<void()>* g_loop_ends = nullptr;

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kRunTask) {
    auto* task = reinterpret_cast<std::function<void()>*>(lparam);
    (*task)();
    delete task;
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// WM_QUIT never reaches a window procedure; a hook on the thread's message retrieval sees it.
LRESULT CALLBACK message_hook(int code, WPARAM removed, LPARAM lparam) {
  const auto* message = reinterpret_cast<const MSG*>(lparam);
  // Only removal counts: a peek that leaves WM_QUIT queued would show the same message again.
  if (code == HC_ACTION && removed == PM_REMOVE && message->message == WM_QUIT && g_loop_ends &&
      *g_loop_ends) {
    // Emptied before the call, so the callback runs once even if it pumps messages or another
    // WM_QUIT follows.
    auto ends = std::move(*g_loop_ends);
    *g_loop_ends = nullptr;
    ends();
  }
  return CallNextHookEx(nullptr, code, removed, lparam);
}

HMODULE this_module() {
  HMODULE module = nullptr;
  // An address inside this library finds its own module rather than the executable's; the
  // reference count is untouched, so nothing needs freeing.
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&procedure), &module);
  return module;
}

}  // namespace

void start_loop() {
  if (g_window.load()) return;
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = this_module();
  window_class.lpszClassName = kClassName;
  RegisterClassExW(&window_class);
  g_thread = GetCurrentThreadId();
  g_loop_ends = new std::function<void()>;
  SetWindowsHookExW(WH_GETMESSAGE, message_hook, nullptr, GetCurrentThreadId());
  g_window = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             this_module(), nullptr);
}

DWORD loop_thread() {
  return g_thread.load();
}

bool on_loop_thread() {
  return GetCurrentThreadId() == g_thread.load();
}

void post(std::function<void()> task) {
  auto* queued = new std::function<void()>(std::move(task));
  // A successful post hands ownership to the window procedure; on failure the task is freed here
  // and never runs.
  if (!PostMessageW(g_window.load(), kRunTask, 0, reinterpret_cast<LPARAM>(queued))) delete queued;
}

void when_loop_ends(std::function<void()> callback) {
  if (g_loop_ends) *g_loop_ends = std::move(callback);
}

}  // namespace stand_in
