#include "base/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <set>

namespace vellmoor {
namespace {

TEST(WorkerPool, HasOneThreadPerLogicalProcessorByDefault) {
  WorkerPool pool;
  EXPECT_EQ(pool.size(), std::max(1u, std::thread::hardware_concurrency()));
}

TEST(WorkerPool, RunsTasksInParallelOnSeparateThreads) {
  WorkerPool pool(3);
  // Each task waits for all three: this only finishes if three run at once. A mutex and a
  // condition rather than std::latch, whose waiting in mingw-w64's libstdc++ 12 can miss its
  // wake-up and hang.
  std::mutex mutex;
  std::condition_variable arrived;
  int running = 0;
  std::set<std::thread::id> ids;
  std::vector<std::future<void>> done;
  for (int i = 0; i < 3; ++i) {
    auto promise = std::make_shared<std::promise<void>>();
    done.push_back(promise->get_future());
    pool.post([&, promise] {
      std::unique_lock lock(mutex);
      ++running;
      arrived.notify_all();
      arrived.wait(lock, [&] { return running == 3; });
      ids.insert(std::this_thread::get_id());
      promise->set_value();
    });
  }
  for (auto& future : done) future.get();
  EXPECT_EQ(ids.size(), 3u);
}

TEST(WorkerPool, FinishesEveryPostedTaskBeforeItIsDestroyed) {
  std::atomic<int> count = 0;
  {
    WorkerPool pool(2);
    for (int i = 0; i < 10000; ++i) pool.post([&] { ++count; });
  }
  EXPECT_EQ(count.load(), 10000);
}

}  // namespace
}  // namespace vellmoor
