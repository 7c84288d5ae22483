/*
 * The threads share one task queue under a mutex: post adds to its back, workers take from its
 * front, and the destructor lets it run dry before joining.
 */
#include "base/worker_pool.h"

namespace vellmoor {

WorkerPool::WorkerPool(std::size_t threads) {
  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  m_threads.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) m_threads.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(m_mutex);
    // Set under the lock, or a worker between its check and its sleep could miss the wake.
    m_stopping = true;
  }
  m_wake.notify_all();
  for (auto& thread : m_threads) thread.join();
}

void WorkerPool::post(Task task) {
  {
    std::lock_guard lock(m_mutex);
    m_tasks.push_back(std::move(task));
  }
  m_wake.notify_one();
}

void WorkerPool::run() {
  for (;;) {
    Task task;
    {
      std::unique_lock lock(m_mutex);
      m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
      if (m_tasks.empty()) return;  // stopping, and nothing left to do
      task = std::move(m_tasks.front());
      m_tasks.pop_front();
    }
    // Called outside the lock, so tasks can run side by side and may post more.
    task();
  }
}

}  // namespace vellmoor
