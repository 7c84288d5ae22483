#include "platform/main_thread.h"

#include <windows.h>

#include <atomic>

#include "base/loop_hand_off.h"
#include "platform/win32/held_failure.h"

namespace vellmoor {

namespace {

constexpr UINT kRunWork = WM_APP + 1;
constexpr const wchar_t* kClassName = L"VellmoorMainThreadHandOff";

std::atomic<HWND> g_window{nullptr};
// Made once and never destroyed: worker threads may still hand work over while the process ends.
std::atomic<LoopHandOff*> g_hand_off{nullptr};

LRESULT CALLBACK hand_off_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kRunWork) {
    if (LoopHandOff* hand_off = g_hand_off.load())
      win32::run_holding_failure<bool>([hand_off] { return hand_off->run_queued(), true; }, false);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

void init_main_thread() {
  if (g_hand_off.load()) return;
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = hand_off_procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = kClassName;
  RegisterClassExW(&window_class);
  g_window = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  // One wake message per piece of work; a wake that finds the queue empty does nothing, and one
  // refused by a full message queue leaves the work for the next.
  g_hand_off = new LoopHandOff([] { PostMessageW(g_window.load(), kRunWork, 0, 0); });
}

void close_main_thread() {
  if (LoopHandOff* hand_off = g_hand_off.load()) hand_off->close();
}

bool on_main_thread() {
  LoopHandOff* hand_off = g_hand_off.load();
  return hand_off && hand_off->on_loop_thread();
}

bool run_on_main(std::function<void()> work) {
  LoopHandOff* hand_off = g_hand_off.load();
  return hand_off && hand_off->post(std::move(work));
}

Status run_on_main_and_wait(std::function<void()> work) {
  LoopHandOff* hand_off = g_hand_off.load();
  if (!hand_off) return Error{"the event loop has not started"};
  return hand_off->post_and_wait(std::move(work));
}

}  // namespace vellmoor
