#include "base/large_stack_thread.h"

#include <gtest/gtest.h>

#include <thread>

namespace vellmoor {
namespace {

// Touches most of the stack it asks for: more than any system gives a thread by default (1 MiB on
// Windows, 8 MiB on Linux counts the whole of it), so only a thread made with the size survives.
std::size_t use_stack(std::size_t bytes) {
  volatile char block[7 * 1024 * 1024];
  for (std::size_t i = 0; i < bytes; i += 4096) block[i] = 1;
  std::size_t touched = 0;
  for (std::size_t i = 0; i < bytes; i += 4096) touched += static_cast<std::size_t>(block[i]);
  return touched * 4096;
}

TEST(LargeStackThread, RunsTheWorkOnAnotherThreadWithTheStackAskedFor) {
  std::thread::id worker;
  std::size_t used = 0;
  Status ran = run_on_large_stack(8 * 1024 * 1024, [&] {
    worker = std::this_thread::get_id();
    used = use_stack(7 * 1024 * 1024);
  });
  ASSERT_TRUE(ran.ok()) << ran.error();
  EXPECT_NE(worker, std::this_thread::get_id());
  EXPECT_EQ(used, 7u * 1024 * 1024);  // and the caller waited for it
}

}  // namespace
}  // namespace vellmoor
