/*
 * Drives the bridge with message texts as a page would post them and checks what comes back: the
 * answer, the thread it came on, the diagnostics lines and what the fake host was asked to do.
 * Each test gets a fresh registry, host, pool and bridge from the fixture. Calls that end on the
 * calling thread are read at once, while those that may go through the pool are waited for. The
 * tests cover the order of the checks, the exact error texts, dropped messages and the window and
 * URL commands.
 */
#include "bridge/bridge.h"

#include <gtest/gtest.h>

#include <sstream>

#include "bridge/bridge_test_support.h"

namespace vellmoor {
namespace {

using nlohmann::json;
using testing::Answer;
using testing::AnswerLog;
using testing::call_text;
using testing::FakeHost;
using testing::kGamePage;
using testing::kMainPage;

// Twenty characters, some of them punctuation. A test that needs a wrong key of equal length has
// to match that count.
constexpr const char* kKey = "r8Z<k%!c0^Lq.3tW[x9f";

class BridgeTest : public ::testing::Test {
 protected:
  // A call whose answer comes on the calling thread: nothing to wait for.
  Answer answer_now(const std::string& text, const Caller& caller = kMainPage) {
    // The log is local and the sink points into it, so this helper suits only calls that are
    // answered before handle_message returns. A later answer from a worker would write to a
    // destroyed log.
    AnswerLog log;
    bridge.handle_message(text, caller, log.sink());
    // Read without waiting: an answer that had been left to a worker would normally be absent here
    // and fail the count.
    auto answers = log.now();
    EXPECT_EQ(answers.size(), 1u) << text;
    return answers.empty() ? Answer{} : answers[0];
  }

  // A call whose answer may come from a worker.
  Answer answer_of(const std::string& text, const Caller& caller = kMainPage) {
    AnswerLog log;
    bridge.handle_message(text, caller, log.sink());
    // Blocks until the worker has answered, which also keeps the log alive for the sink. When it
    // returns, the command itself has finished, so the host's records can be read straight away.
    auto answers = log.wait_for(1);
    EXPECT_EQ(answers.size(), 1u) << text;
    return answers.empty() ? Answer{} : answers[0];
  }

  // Resolve is 11 and reject 12 in each call built here. Two different numbers let a test notice
  // if the ids were swapped.
  std::string call(std::string_view command, const json& args = json::object()) {
    return call_text(command, args, kKey, 11, 12);
  }

  // The order of these members matters. They are destroyed from the last to the first, so the pool
  // goes, and finishes its queue, while the registry and the host that its tasks use still exist.
  WindowRegistry registry;
  FakeHost host;
  WorkerPool workers{2};
  std::ostringstream diagnostics;
  Bridge bridge{kKey, registry, host, workers, diagnostics};
};

TEST_F(BridgeTest, AppVersionAnswersOnTheCallingThreadThroughTheResolveContinuation) {
  auto answer = answer_now(call("app_version"));
  EXPECT_TRUE(answer.ok);
  EXPECT_EQ(answer.value, "1.0.0");
  EXPECT_EQ(answer.continuation.resolve, 11u);
  EXPECT_EQ(answer.continuation.reject, 12u);
  EXPECT_EQ(answer.thread, std::this_thread::get_id());
}

// Each case stops at an earlier check than its arguments would reach, so all the answers come on
// the calling thread.
TEST_F(BridgeTest, RefusalsCarryTheNameAsSentAndComeBeforeTheHandlerAndArguments) {
  struct Case {
    std::string command;
    json args;
    Caller caller;
    std::string error;
  };
  // The main window's label with a remote page in it: the label alone must not be enough to get
  // the main page's grants.
  const Caller remote_main{"main", "main", "https://vellmoor.example/"};
  // The open_external case is the reverse of remote_main: the main page's URL under the label game
  // is refused too. The last two names pass the grant check but have no handler, and the number
  // given as path shows that the lookup fails before the arguments are looked at.
  const Case cases[] = {
      {"app_version", json::object(), kGamePage, "Command app_version not allowed by ACL"},
      {"app_version", json::object(), remote_main, "Command app_version not allowed by ACL"},
      {"window_create", json::object(), kGamePage, "Command window_create not allowed by ACL"},
      {"open_external",
       {{"url", "https://x/"}},
       {"game", "game", kMainPage.page_url},
       "Command open_external not allowed by ACL"},
      {"no_such_command", json::object(), kMainPage, "Command no_such_command not allowed by ACL"},
      {"Üb€r \"cmd\"", json::object(), kMainPage, "Command Üb€r \"cmd\" not allowed by ACL"},
      {"tray_new", json::object(), kMainPage, "Command tray_new not found"},
      {"reveal_item_in_dir", {{"path", 1}}, kMainPage, "Command reveal_item_in_dir not found"},
  };
  for (const auto& c : cases) {
    auto answer = answer_now(call(c.command, c.args), c.caller);
    EXPECT_FALSE(answer.ok) << c.command;
    EXPECT_EQ(answer.value, c.error);
    EXPECT_EQ(answer.continuation.reject, 12u);
  }
  // A refused call must leave no trace on the platform side, whatever its answer says.
  EXPECT_TRUE(host.opened().empty());
  EXPECT_TRUE(host.created().empty());
}

// Argument errors are found while the command is being prepared, before anything is posted to the
// pool, so answer_now can read them even for commands that run on workers.
TEST_F(BridgeTest, ArgumentsThatAreMissingOrOfTheWrongFormAreRefusedByKeyAndCommand) {
  struct Case {
    std::string command;
    json args;
    std::string error;
  };
  // A missing key and a null value give different texts for a required argument. Inside options,
  // an unknown key is refused by name rather than ignored, and a bad value is reported with its
  // own key while the outer text still names options.
  const Case cases[] = {
      {"window_create", json::object(),
       "invalid args `options` for command `window_create`: command window_create missing "
       "required key options"},
      {"window_create",
       {{"options", "game"}},
       "invalid args `options` for command `window_create`: invalid type: expected an object, "
       "found a text"},
      {"window_create",
       {{"options", nullptr}},
       "invalid args `options` for command `window_create`: invalid type: expected an object, "
       "found null"},
      {"window_create",
       {{"options", {{"label", "game"}, {"colour", "red"}}}},
       "invalid args `options` for command `window_create`: unknown key `colour`"},
      {"window_create",
       {{"options", {{"width", "wide"}}}},
       "invalid args `options` for command `window_create`: invalid type for key `width`: "
       "expected a number, found a text"},
      {"open_external", json::object(),
       "invalid args `url` for command `open_external`: command open_external missing required "
       "key url"},
      {"open_external",
       {{"url", json::array({"https://x/"})}},
       "invalid args `url` for command `open_external`: invalid type: expected a text, found "
       "an array"},
      {"window_focus",
       {{"label", 3}},
       "invalid args `label` for command `window_focus`: invalid type: expected a text, found "
       "a number"},
      {"window_close",
       {{"label", false}},
       "invalid args `label` for command `window_close`: invalid type: expected a text, found "
       "a boolean"},
  };
  for (const auto& c : cases) {
    auto answer = answer_now(call(c.command, c.args));
    EXPECT_FALSE(answer.ok) << c.command << " " << c.args;
    EXPECT_EQ(answer.value, c.error);
  }
  EXPECT_TRUE(host.created().empty());
}

// Three wrong keys, each failing differently. The guess has twenty characters like the real key,
// so it gets as far as the character comparison; the empty key and the real key with one character
// added fail on length.
TEST_F(BridgeTest, AWrongKeyIsDroppedWithALineThatQuotesNoKeyAndLaterCallsStillWork) {
  const std::string guessed = "guessed-key-00000000";
  AnswerLog log;
  bridge.handle_message(call_text("app_version", json::object(), guessed), kMainPage, log.sink());
  bridge.handle_message(call_text("app_version", json::object(), ""), kMainPage, log.sink());
  bridge.handle_message(call_text("app_version", json::object(), std::string(kKey) + "x"),
                        kMainPage, log.sink());
  EXPECT_TRUE(log.now().empty());

  const std::string lines = diagnostics.str();
  // One line per dropped call, so three calls give three line ends.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 3);
  EXPECT_EQ(lines.find(guessed), std::string::npos);
  EXPECT_EQ(lines.find(kKey), std::string::npos);

  // A wrong key does not lock the bridge: the next call with the right one is answered.
  EXPECT_EQ(answer_now(call("app_version")).value, "1.0.0");
}

TEST_F(BridgeTest, MessagesThatAreNotCallsAreDroppedWithoutAnAnswer) {
  // Dumping the key as JSON gives it quotes and any escapes it needs, so it can be pasted into the
  // raw texts below.
  const std::string key = json(kKey).dump();
  // Apart from the first three texts and the deep nesting, each entry is a valid call with one
  // thing wrong, so it is that one thing that gets it dropped. They carry the right key, which
  // rules out the key check as the cause. 4294967296 is one above the largest 32-bit id, and the
  // entry with two keys starts with the right one.
  const std::string malformed[] = {
      "",
      "app_version",
      "[]",
      R"({"command":"app_version","args":{},"key":)" + key + R"(,"resolve":1})",
      R"({"command":"app_version","args":[],"key":)" + key + R"(,"resolve":1,"reject":2})",
      R"({"command":"app_version","key":)" + key + R"(,"resolve":1,"reject":2})",
      R"({"command":7,"args":{},"key":)" + key + R"(,"resolve":1,"reject":2})",
      R"({"command":"app_version","args":{},"key":)" + key + R"(,"resolve":-1,"reject":2})",
      R"({"command":"app_version","args":{},"key":)" + key + R"(,"resolve":1.5,"reject":2})",
      R"({"command":"app_version","args":{},"key":)" + key + R"(,"resolve":4294967296,"reject":2})",
      R"({"command":"app_version","args":{},"key":)" + key +
          R"(,"resolve":1,"reject":2,"key":"other"})",
      R"({"command":"app_version","args":{},"key":)" + key + R"(,"resolve":1,"reject":2)",
      // Arguments nested so deep that copying them would overflow the stack.
      R"({"command":"window_create","args":{"options":)" + std::string(100000, '[') +
          std::string(100000, ']') + R"(},"key":)" + key + R"(,"resolve":1,"reject":2})",
  };
  AnswerLog log;
  for (const auto& text : malformed) bridge.handle_message(text, kMainPage, log.sink());
  EXPECT_TRUE(log.now().empty());
  const std::string lines = diagnostics.str();
  // Exactly one line for each text, the empty one included: none passes silently and none is
  // reported twice.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), std::ssize(malformed));
  EXPECT_EQ(lines.find(kKey), std::string::npos);

  // The largest ids are fine.
  auto answer = answer_now(call_text("app_version", json::object(), kKey, 4294967295u, 0));
  EXPECT_EQ(answer.continuation.resolve, 4294967295u);
}

// All three calls use the label main, and the first two carry the same text and key. Only the
// sender's URL differs, so it alone decides between an answer and a refusal.
TEST_F(BridgeTest, ARelayedCallIsJudgedByTheSenderItNamesAndAnUnreadableOneIsDropped) {
  const std::string text = call("app_version");
  AnswerLog launcher_page, website, unreadable;
  bridge.handle_relayed(RelayedCall{kMainPage.page_url, text}, "main", launcher_page.sink());
  bridge.handle_relayed(RelayedCall{"https://vellmoor.example/", text}, "main", website.sink());
  bridge.handle_relayed(Error{"relay: dropped a message"}, "main", unreadable.sink());
  ASSERT_EQ(launcher_page.now().size(), 1u);
  EXPECT_TRUE(launcher_page.now()[0].ok);
  ASSERT_EQ(website.now().size(), 1u);
  EXPECT_EQ(website.now()[0].value, "Command app_version not allowed by ACL");
  EXPECT_TRUE(unreadable.now().empty());
  // The relay's error is written as it stands, followed by a line end. The website's refusal adds
  // nothing here, because a refused call is answered and not logged.
  EXPECT_EQ(diagnostics.str(), "relay: dropped a message\n");
}

TEST_F(BridgeTest, AfterThousandsOfRefusedAndMalformedCallsTheHostStillAnswers) {
  AnswerLog log;
  std::size_t answered = 0;
  // Each round sends five messages. The two refused by the grant check and the one with a number
  // as label are answered; the broken JSON and the wrong key are dropped. That makes 3 answers a
  // round and 9000 in all.
  for (int i = 0; i < 3000; ++i) {
    bridge.handle_message(call("app_version"), kGamePage, log.sink());
    bridge.handle_message(call("command_" + std::to_string(i)), kMainPage, log.sink());
    bridge.handle_message("{\"command\":", kMainPage, log.sink());
    bridge.handle_message(call_text("app_version", json::object(), "wrong"), kMainPage, log.sink());
    bridge.handle_message(call("window_focus", {{"label", i}}), kMainPage, log.sink());
    answered += 3;
  }
  // No waiting is needed: none of these calls gets as far as the pool.
  EXPECT_EQ(log.now().size(), answered);
  EXPECT_TRUE(host.focused().empty());
  EXPECT_EQ(answer_now(call("app_version")).value, "1.0.0");
}

// Each call is waited for before the next is sent, so the recorded order is certain even with two
// workers.
TEST_F(BridgeTest, WindowCommandsRunOnWorkersAndNameTheCallersWindowByDefault) {
  ASSERT_TRUE(registry.try_register("main").ok());
  ASSERT_TRUE(registry.try_register("game").ok());

  auto listed = answer_of(call("window_list"));
  EXPECT_TRUE(listed.ok);
  // Registered as main, then game, but listed in alphabetical order.
  EXPECT_EQ(listed.value, json::array({"game", "main"}));
  EXPECT_NE(listed.thread, std::this_thread::get_id());

  // An absent, a null and an empty label all mean the window the call came from, here main. A
  // success carries a JSON null, so comparing with nullptr also rules out an error, whose value
  // would be a text.
  for (const json& args : {json::object(), json{{"label", nullptr}}, json{{"label", ""}}})
    EXPECT_EQ(answer_of(call("window_focus", args)).value, nullptr) << args;
  EXPECT_EQ(answer_of(call("window_focus", {{"label", "game"}})).value, nullptr);
  EXPECT_EQ(host.focused(), (std::vector<std::string>{"main", "main", "main", "game"}));

  EXPECT_EQ(answer_of(call("window_close", {{"label", "game"}})).value, nullptr);
  // Without a label this closes the caller's own window, main.
  EXPECT_EQ(answer_of(call("window_close")).value, nullptr);
  EXPECT_EQ(host.closed(), (std::vector<std::string>{"game", "main"}));
}

TEST_F(BridgeTest, FocusAndCloseOfAnUnknownWindowFailWithoutReachingThePlatform) {
  ASSERT_TRUE(registry.try_register("main").ok());
  for (const char* command : {"window_focus", "window_close"}) {
    // Labels are compared exactly: a capital letter or a trailing space makes another, unknown
    // window.
    for (const char* label : {"game", "Main", "main "}) {
      auto answer = answer_of(call(command, {{"label", label}}));
      EXPECT_FALSE(answer.ok);
      EXPECT_EQ(answer.value, "window not found") << command << " " << label;
    }
  }
  // The window has gone meanwhile: its own page's handle is no different.
  registry.remove("main");
  EXPECT_EQ(answer_of(call("window_close")).value, "window not found");
  EXPECT_TRUE(host.focused().empty());
  EXPECT_TRUE(host.closed().empty());
}

TEST_F(BridgeTest, OpenExternalChecksTheScopeThenHandsTheTextOverUnchanged) {
  EXPECT_EQ(answer_of(call("open_external", {{"url", "javascript:alert(1)"}})).value,
            "Not allowed to open url javascript:alert(1)");
  // The scope is case-sensitive about the scheme, so HTTPS in capitals is refused although the
  // same address in lower case would pass.
  EXPECT_EQ(answer_of(call("open_external", {{"url", "HTTPS://vellmoor.example/"}})).value,
            "Not allowed to open url HTTPS://vellmoor.example/");
  // The explicit length keeps the zero byte and what follows it: 25 characters of address, 1 zero
  // byte and 12 more make 38. Without it the string would end at the zero byte and the test would
  // check a plain, permitted address.
  const std::string cut("https://vellmoor.example/\0javascript:x", 38);
  EXPECT_EQ(answer_of(call("open_external", {{"url", cut}})).value,
            "Not allowed to open url " + cut);
  EXPECT_TRUE(host.opened().empty());

  // The percent escape, the fragment and the non-ASCII letter must reach the host as they were
  // sent, neither decoded nor encoded again.
  auto opened = answer_of(call("open_external", {{"url", "https://vellmoor.example/a%20b#ü"}}));
  EXPECT_TRUE(opened.ok);
  EXPECT_EQ(opened.value, nullptr);
  EXPECT_EQ(host.opened(), std::vector<std::string>{"https://vellmoor.example/a%20b#ü"});

  // The tel address passes the scope, so this failure comes from the host, and its text reaches
  // the page without any prefix.
  host.fail_open_with("No application is registered as handling this file (os error 2)");
  auto failed = answer_of(call("open_external", {{"url", "tel:+441234"}}));
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.value, "No application is registered as handling this file (os error 2)");
  EXPECT_EQ(failed.continuation.reject, 12u);
}

// The exception is thrown on a worker, where the bridge turns it into an error answer with its
// message after a fixed prefix.
TEST_F(BridgeTest, AThrowingPlatformFailsTheCallButNotTheHost) {
  struct ThrowingHost : FakeHost {
    Status open_url(const std::string&) override { throw std::runtime_error("gone"); }
  } throwing;
  Bridge fragile{kKey, registry, throwing, workers, diagnostics};
  AnswerLog log;
  fragile.handle_message(call("open_external", {{"url", "https://x/"}}), kMainPage, log.sink());
  // Waiting also keeps the throwing host and the log, both local, alive until the task has used
  // them.
  auto answers = log.wait_for(1);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].value, "internal error: gone");
  EXPECT_EQ(answer_now(call("app_version")).value, "1.0.0");
}

}  // namespace
}  // namespace vellmoor
