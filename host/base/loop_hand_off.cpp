#include "base/loop_hand_off.h"

#include <future>
#include <memory>
#include <utility>

namespace vellmoor {

namespace {
constexpr const char* kLoopEnded = "the event loop has ended";
}

LoopHandOff::LoopHandOff(Wake wake)
    : m_wake(std::move(wake)), m_loop_thread(std::this_thread::get_id()) {}

bool LoopHandOff::post(Work work) {
  {
    std::lock_guard lock(m_mutex);
    if (m_closed) return false;
    m_queue.push_back(std::move(work));
  }
  m_wake();
  return true;
}

Status LoopHandOff::post_and_wait(Work work) {
  if (on_loop_thread()) {
    work();
    return ok_status();
  }
  // The promise belongs to the queued work: work dropped unrun breaks it, which wakes the caller.
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> ran = done->get_future();
  if (!post([done, &work] {
        work();
        done->set_value();
      }))
    return Error{kLoopEnded};
  done.reset();
  try {
    ran.get();
  } catch (const std::future_error&) {
    return Error{kLoopEnded};
  }
  return ok_status();
}

void LoopHandOff::run_queued() {
  std::deque<Work> queued;
  {
    std::lock_guard lock(m_mutex);
    queued.swap(m_queue);
  }
  for (Work& work : queued) work();
}

void LoopHandOff::close() {
  std::deque<Work> dropped;
  {
    std::lock_guard lock(m_mutex);
    m_closed = true;
    dropped.swap(m_queue);
  }
  // Destroyed here, outside the lock: a dropped wait's promise breaks as it goes.
}

}  // namespace vellmoor
