// A fixed pool of threads, one per logical processor, that lives until the process ends.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vellmoor {

class WorkerPool {
 public:
  using Task = std::function<void()>;

  // threads == 0 means one per logical processor.
  explicit WorkerPool(std::size_t threads = 0);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Runs the task on some worker thread; tasks start in the order they were posted.
  void post(Task task);
  std::size_t size() const { return m_threads.size(); }

 private:
  void run();

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<Task> m_tasks;
  bool m_stopping = false;
  std::vector<std::thread> m_threads;
};

}  // namespace vellmoor
