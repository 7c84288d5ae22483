// Work handed to the event loop's thread from any thread. The platform only wakes its loop; the
// queue, and what becomes of work once the loop has ended, are decided here: an ended loop takes
// no more work, and work still queued when it ended is dropped without running, so that a caller
// waiting for it is told so instead of waiting for ever.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "base/result.h"

namespace vellmoor {

class LoopHandOff {
 public:
  using Work = std::function<void()>;
  // Asks the loop to call run_queued() on a later turn; called from any thread, never with a lock
  // of this class held.
  using Wake = std::function<void()>;

  // The calling thread is the loop's thread.
  explicit LoopHandOff(Wake wake);
  LoopHandOff(const LoopHandOff&) = delete;
  LoopHandOff& operator=(const LoopHandOff&) = delete;

  // Queues the work; it runs on a later turn of the loop, never inside the caller. False, and
  // the work dropped, once the loop has ended.
  bool post(Work work);
  // Runs the work on the loop's thread and waits until it ran; on that thread it runs at once. An
  // error when the loop has ended, or ends, before the work could run.
  Status post_and_wait(Work work);
  // On the loop's thread: runs the work queued so far, in the order it was posted.
  void run_queued();
  // On the loop's thread, once the loop has ended: takes no more work and drops what is queued.
  void close();

  bool on_loop_thread() const { return std::this_thread::get_id() == m_loop_thread; }

 private:
  const Wake m_wake;
  const std::thread::id m_loop_thread;
  std::mutex m_mutex;
  std::deque<Work> m_queue;
  bool m_closed = false;
};

}  // namespace vellmoor
