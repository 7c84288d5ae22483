/*
 * Asks the system for the foreground through the given table of calls, and checks its answer
 * against the window that is really in front. Only on a refusal does it tap left Alt and ask
 * again.
 */
#include "platform/win32/foreground.h"

#include <iterator>

namespace vellmoor::win32 {

namespace {

bool brought_forward(HWND window, const ForegroundCalls& calls) {
  return calls.set_foreground(window) && calls.get_foreground() == window;
}

void press_and_release_left_alt(const ForegroundCalls& calls) {
  INPUT keys[2] = {};
  for (INPUT& key : keys) {
    key.type = INPUT_KEYBOARD;
    key.ki.wVk = VK_LMENU;
  }
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  calls.send_input(static_cast<UINT>(std::size(keys)), keys, sizeof(INPUT));
}

}  // namespace

const ForegroundCalls& system_foreground_calls() {
  static const ForegroundCalls calls{IsWindowVisible,     IsIconic,  SetForegroundWindow,
                                     GetForegroundWindow, SendInput, SetFocus};
  return calls;
}

void focus_native_window(HWND window, const ForegroundCalls& calls) {
  if (!calls.is_visible(window) || calls.is_minimised(window)) return;
  if (calls.get_foreground() == window) return;
  if (!brought_forward(window, calls)) {
    press_and_release_left_alt(calls);
    // The second answer is not looked at: the focus is set either way. A window already in front
    // has returned above, so its focus is not moved.
    calls.set_foreground(window);
  }
  calls.set_focus(window);
}

}  // namespace vellmoor::win32
