#include "base/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <latch>
#include <set>

namespace vellmoor {
namespace {

TEST(WorkerPool, HasOneThreadPerLogicalProcessorByDefault) {
  WorkerPool pool;
  EXPECT_EQ(pool.size(), std::max(1u, std::thread::hardware_concurrency()));
}

TEST(WorkerPool, RunsTasksInParallelOnSeparateThreads) {
  WorkerPool pool(3);
  // Each task waits for all three: this only finishes if three run at once.
  std::latch all_running(3);
  std::mutex mutex;
  std::set<std::thread::id> ids;
  std::vector<std::future<void>> done;
  for (int i = 0; i < 3; ++i) {
    auto promise = std::make_shared<std::promise<void>>();
    done.push_back(promise->get_future());
    pool.post([&, promise] {
      all_running.arrive_and_wait();
      std::lock_guard lock(mutex);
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
