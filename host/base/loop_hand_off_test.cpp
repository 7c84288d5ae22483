/*
 * Checks when handed-over work runs, on which thread, and what becomes of it once the loop closes.
 * The main thread constructs the hand-off and so counts as its loop thread, while a second thread
 * makes the waits that have to block. Counting wakes tells the main thread when work has been
 * queued, so no test needs to sleep.
 */
#include "base/loop_hand_off.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vellmoor {
namespace {

// The test's own thread plays the event loop: a wake is counted, and the test turns the loop by
// calling run_queued itself.
struct Loop {
  std::mutex mutex;
  std::condition_variable woken;
  int wakes = 0;
  // Declared last, so the mutex, condition and count that the wake uses are built before it and
  // destroyed after it.
  LoopHandOff hand_off{[this] {
    std::lock_guard lock(mutex);
    ++wakes;
    woken.notify_all();
  }};

  // The count is kept, so a wake that came before this call is not missed.
  void wait_for_wakes(int count) {
    std::unique_lock lock(mutex);
    woken.wait(lock, [&] { return wakes >= count; });
  }
};

TEST(LoopHandOff, RunsPostedWorkInOrderOnALaterTurnOfTheLoop) {
  Loop loop;
  std::vector<std::string> ran;
  EXPECT_TRUE(loop.hand_off.post([&] { ran.push_back("first"); }));
  EXPECT_TRUE(loop.hand_off.post([&] { ran.push_back("second"); }));
  EXPECT_TRUE(ran.empty()) << "never inside the caller";
  EXPECT_EQ(loop.wakes, 2);
  loop.hand_off.run_queued();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
  loop.hand_off.run_queued();
  EXPECT_EQ(ran.size(), 2u) << "each piece of work runs once";
}

TEST(LoopHandOff, AWaitFromAnotherThreadRunsOnTheLoopThread) {
  Loop loop;
  std::thread::id ran_on;
  Status waited = Error{"not yet"};
  std::thread caller(
      [&] { waited = loop.hand_off.post_and_wait([&] { ran_on = std::this_thread::get_id(); }); });
  loop.wait_for_wakes(1);
  loop.hand_off.run_queued();
  caller.join();
  EXPECT_TRUE(waited.ok());
  EXPECT_EQ(ran_on, std::this_thread::get_id());
}

TEST(LoopHandOff, AWaitOnTheLoopThreadRunsAtOnce) {
  Loop loop;
  bool ran = false;
  EXPECT_TRUE(loop.hand_off.post_and_wait([&] { ran = true; }).ok());
  EXPECT_TRUE(ran);
  // Going through the queue here would block the only thread that could empty it.
  EXPECT_EQ(loop.wakes, 0);
}

TEST(LoopHandOff, AnEndedLoopRefusesWorkAndDropsWhatWasQueued) {
  Loop loop;
  bool ran = false;
  EXPECT_TRUE(loop.hand_off.post([&] { ran = true; }));
  loop.hand_off.close();
  loop.hand_off.run_queued();  // a wake that was already on its way
  EXPECT_FALSE(ran) << "queued work is dropped, not run after the loop";

  EXPECT_FALSE(loop.hand_off.post([&] { ran = true; }));
  // Starts as ok, so the failure checked below can only come from post_and_wait.
  Status waited = Status(ok_status());
  std::thread caller([&] { waited = loop.hand_off.post_and_wait([&] { ran = true; }); });
  caller.join();
  EXPECT_FALSE(waited.ok());
  EXPECT_EQ(waited.error(), "the event loop has ended");
  EXPECT_FALSE(ran);
}

TEST(LoopHandOff, ACallerWaitingWhenTheLoopEndsIsTold) {
  Loop loop;
  std::atomic<bool> ran = false;
  Status waited = Status(ok_status());
  std::thread caller([&] { waited = loop.hand_off.post_and_wait([&] { ran = true; }); });
  loop.wait_for_wakes(1);
  // The work is already queued, so this destroys its promise and the caller's get() throws; post()
  // refusing the work is the other way to the same error.
  loop.hand_off.close();
  caller.join();  // without the drop this would wait for ever
  EXPECT_FALSE(waited.ok());
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace vellmoor
