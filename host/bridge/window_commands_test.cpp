#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "bridge/bridge.h"
#include "bridge/bridge_test_support.h"
#include "config/asset_origin.h"
#include "windows/window_registry.h"

namespace vellmoor {
namespace {

using nlohmann::json;
using testing::Answer;
using testing::AnswerLog;
using testing::call_text;
using testing::FakeHost;
using testing::kMainPage;

constexpr const char* kKey = "0123456789abcdefghij";
constexpr const char* kInvalidLabel =
    "runtime error: Window labels must only include alphanumeric characters, `-`, `/`, `:` and "
    "`_`.";

class WindowCreate : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(registry.try_register("main").ok()); }

  Answer create(const json& options) {
    AnswerLog log;
    bridge.handle_message(call_text("window_create", {{"options", options}}, kKey), kMainPage,
                          log.sink());
    auto answers = log.wait_for(1);
    EXPECT_EQ(answers.size(), 1u);
    return answers.empty() ? Answer{} : answers[0];
  }

  WindowRegistry registry;
  FakeHost host;
  WorkerPool workers{2};
  Bridge bridge{kKey, registry, host, workers};
};

TEST_F(WindowCreate, RegistersTheLabelAndHandsTheRecordAndResolvedUrlToThePlatform) {
  auto answer = create({{"label", "game"},
                        {"url", "https://vellmoor.example/play"},
                        {"title", "Vellmoor"},
                        {"width", 1280},
                        {"height", 800},
                        {"center", true},
                        {"min-width", 900}});
  EXPECT_TRUE(answer.ok) << answer.value;
  EXPECT_EQ(answer.value, nullptr);
  EXPECT_TRUE(registry.contains("game"));

  auto created = host.created();
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0].url, "https://vellmoor.example/play");
  EXPECT_EQ(created[0].config.title, "Vellmoor");
  EXPECT_EQ(created[0].config.width, 1280);
  EXPECT_EQ(created[0].config.min_width, 900);
  EXPECT_TRUE(created[0].config.center);

  ASSERT_TRUE(create({{"label", "help"}, {"url", "help.html"}}).ok);
  EXPECT_EQ(host.created().at(1).url, VELLMOOR_ASSET_ORIGIN "/help.html");
}

TEST_F(WindowCreate, ChecksOptionsThenLabelThenUrlThenWhetherTheLabelIsFree) {
  struct Case {
    json options;
    std::string error;
  };
  const Case cases[] = {
      // Everything wrong at once: the options' unknown key is reported.
      {{{"label", "my game"}, {"url", "data:,x"}, {"sizee", 1}},
       "invalid args `options` for command `window_create`: unknown key `sizee`"},
      // Label and URL wrong: the label.
      {{{"label", "my game"}, {"url", "data:,x"}}, kInvalidLabel},
      {{{"label", "main!"}, {"url", "index.html"}}, kInvalidLabel},
      // URL wrong, label in use: the URL.
      {{{"label", "main"}, {"url", "data:text/html,hi"}},
       "invalid window url: a `data:` URL cannot be opened in a window"},
      {{{"label", "main"}, {"url", "index.html"}}, "a webview with label `main` already exists"},
      // Options without a label take the record's default, `main`.
      {json::object(), "a webview with label `main` already exists"},
  };
  for (const auto& c : cases) {
    auto answer = create(c.options);
    EXPECT_FALSE(answer.ok) << c.options;
    EXPECT_EQ(answer.value, c.error);
  }
  // None of them left a trace.
  EXPECT_TRUE(host.created().empty());
  EXPECT_EQ(registry.labels(), std::vector<std::string>{"main"});
}

TEST_F(WindowCreate, TwoCreationsOfOneLabelAtOnceGiveOneWindowAndOneRefusal) {
  for (int round = 0; round < 50; ++round) {
    const std::string label = "game" + std::to_string(round);
    AnswerLog log;
    const std::string text =
        call_text("window_create", {{"options", {{"label", label}, {"url", "https://x/"}}}}, kKey);
    bridge.handle_message(text, kMainPage, log.sink());
    bridge.handle_message(text, kMainPage, log.sink());
    auto answers = log.wait_for(2);
    ASSERT_EQ(answers.size(), 2u);
    ASSERT_NE(answers[0].ok, answers[1].ok);
    const auto& refused = answers[0].ok ? answers[1] : answers[0];
    EXPECT_EQ(refused.value, "a webview with label `" + label + "` already exists");
  }
  EXPECT_EQ(host.created().size(), 50u);
}

TEST(WindowRegistry, OfManyThreadsRegisteringOneLabelExactlyOnePasses) {
  WindowRegistry registry;
  constexpr int kThreads = 8;
  std::atomic<int> passed = 0, refused = 0;
  // All threads wait at one gate and are let go together. A mutex and condition variable
  // rather than std::barrier: the Windows build's std::barrier once slept forever here under
  // Wine, while a mutex and condition variable are the primitives the host itself relies on.
  std::mutex gate_mutex;
  std::condition_variable gate;
  int waiting = 0;
  bool open = false;
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&] {
      {
        std::unique_lock lock(gate_mutex);
        if (++waiting == kThreads) {
          open = true;
          gate.notify_all();
        }
        gate.wait(lock, [&] { return open; });
      }
      auto status = registry.try_register("game");
      ++(status.ok() ? passed : refused);
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(passed, 1);
  EXPECT_EQ(refused, kThreads - 1);
}

TEST(WindowRegistry, RemovalSaysWhetherTheWindowWasThereAndHowManyRemain) {
  WindowRegistry registry;
  ASSERT_TRUE(registry.try_register("main").ok());
  ASSERT_TRUE(registry.try_register("tool", WithWebView::No).ok());
  EXPECT_EQ(registry.try_register("tool").error(), "a window with label `tool` already exists");
  EXPECT_EQ(registry.try_register("main", WithWebView::No).error(),
            "a webview with label `main` already exists");

  auto first = registry.remove("main");
  EXPECT_TRUE(first.removed);
  EXPECT_EQ(first.remaining, 1u);
  auto again = registry.remove("main");
  EXPECT_FALSE(again.removed);
  EXPECT_EQ(again.remaining, 1u);
  EXPECT_EQ(registry.remove("tool").remaining, 0u);

  // A destroyed window's label is free again.
  EXPECT_TRUE(registry.try_register("main").ok());
}

}  // namespace
}  // namespace vellmoor
