#include "platform/win32/loop_timer.h"

#include <map>
#include <utility>

namespace vellmoor::win32 {

namespace {

// By timer id; loop thread only. Work still waiting when the loop ends is dropped unrun.
std::map<UINT_PTR, std::function<void()>>& waiting() {
  static auto* const all = new std::map<UINT_PTR, std::function<void()>>;
  return *all;
}

void CALLBACK on_timer(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  auto found = waiting().find(id);
  if (found == waiting().end()) return;
  std::function<void()> work = std::move(found->second);
  waiting().erase(found);
  work();
}

}  // namespace

bool run_after(UINT milliseconds, std::function<void()> work) {
  // A thread's timer: the loop's dispatch of its WM_TIMER calls `on_timer`.
  const UINT_PTR id = SetTimer(nullptr, 0, milliseconds, on_timer);
  if (!id) return false;
  waiting()[id] = std::move(work);
  return true;
}

}  // namespace vellmoor::win32
