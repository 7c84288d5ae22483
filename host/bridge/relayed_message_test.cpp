#include "bridge/relayed_message.h"

#include <gtest/gtest.h>

#include <string>

namespace vellmoor {
namespace {

TEST(RelayedMessage, ACallCarriesTheSendersUrlAndTheCallTextAsPosted) {
  auto read = read_relayed_message("call\nvellmoor://localhost/index.html\n{\"a\":\"x\ny\"}");
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read->sender_url, "vellmoor://localhost/index.html");
  EXPECT_EQ(read->call_text, "{\"a\":\"x\ny\"}");  // later breaks belong to the call

  auto empty = read_relayed_message("call\n\n");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->sender_url, "");
  EXPECT_EQ(empty->call_text, "");
}

TEST(RelayedMessage, EverythingElseIsDroppedWithOneLineThatNamesWhat) {
  struct Case {
    std::string posted;
    const char* error;
  } cases[] = {
      {"oversize\nhttps://game.example/play\n268435456",
       "bridge: dropped a call of 268435456 characters from https://game.example/play, over "
       "the limit of 65536"},
      {"oversize\nhttps://a.example/\x01\x7f\n70000",
       "bridge: dropped a call of 70000 characters from https://a.example/??, over the limit of "
       "65536"},
      {"oversize\nhttps://a.example/\n",
       "bridge: dropped a message that did not come from the relay"},
      {"oversize\nhttps://a.example/\n12x",
       "bridge: dropped a message that did not come from the relay"},
      {"{\"command\":\"app_version\"}",
       "bridge: dropped a message that did not come from the relay"},
      {"call\nno second break", "bridge: dropped a message that did not come from the relay"},
      {"CALL\nvellmoor://localhost/\n{}",
       "bridge: dropped a message that did not come from the relay"},
      {"", "bridge: dropped a message that did not come from the relay"},
  };
  for (const auto& c : cases) {
    auto read = read_relayed_message(c.posted);
    ASSERT_FALSE(read) << c.posted;
    EXPECT_EQ(read.error(), c.error);
  }
}

TEST(RelayedMessage, TheHostsOwnLimitHoldsWhateverTheTextClaims) {
  std::string at_limit = "call\nvellmoor://localhost/\n";
  at_limit.resize(kMaxRelayedBytes, 'x');
  EXPECT_TRUE(read_relayed_message(at_limit));
  at_limit.push_back('x');
  auto over = read_relayed_message(at_limit);
  ASSERT_FALSE(over);
  EXPECT_EQ(over.error(), "bridge: dropped a message of " + std::to_string(kMaxRelayedBytes + 1) +
                              " bytes, over the limit of " + std::to_string(kMaxRelayedBytes));
}

// Where the relay shares the page's world, any page script can post: the engine's word on the
// sender is all that counts.
TEST(WebMessage, TheSenderIsTheOneTheEngineNamesNeverTheOneWritten) {
  struct Case {
    std::string posted;
    std::string_view source;
    std::string_view sender;  // empty: dropped
    const char* error;
  } cases[] = {
      {"call\nhttp://vellmoor.localhost/index.html\n{\"cmd\":1}", "https://game.example/play",
       "https://game.example/play", nullptr},
      {"call\n\n{}", "http://vellmoor.localhost/index.html", "http://vellmoor.localhost/index.html",
       nullptr},
      {"oversize\nhttp://vellmoor.localhost/\n70000",
       "https://game.example/play",
       {},
       "bridge: dropped a call of 70000 characters from https://game.example/play, over the "
       "limit of 65536"},
      {"{\"command\":\"app_version\"}",
       "http://vellmoor.localhost/",
       {},
       "bridge: dropped a message that did not come from the relay"},
  };
  for (const auto& c : cases) {
    auto read = read_web_message(c.posted, c.source, c.source);
    if (c.error) {
      ASSERT_FALSE(read) << c.posted;
      EXPECT_EQ(read.error(), c.error);
      continue;
    }
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read->sender_url, c.sender);
    EXPECT_EQ(read->call_text, c.posted.substr(c.posted.rfind('\n') + 1));
  }
}

// The engine lets a child frame post as well, and a message can outlive its document: only the
// document the window shows at its top level calls.
TEST(WebMessage, OnlyTheDocumentTheWindowShowsCalls) {
  const std::string call = "call\nhttp://vellmoor.localhost/index.html\n{}";
  struct Case {
    std::string_view source, shown;
    bool read;
  } cases[] = {
      {"http://vellmoor.localhost/index.html", "http://vellmoor.localhost/index.html", true},
      {"http://vellmoor.localhost/index.html#news", "http://vellmoor.localhost/index.html", true},
      {"http://vellmoor.localhost/index.html", "http://vellmoor.localhost/index.html#play", true},
      {"http://vellmoor.localhost/frame.html", "http://vellmoor.localhost/index.html", false},
      {"https://ads.example/", "http://vellmoor.localhost/index.html", false},
      {"http://vellmoor.localhost/index.html", "https://vellmoor.example/play", false},
      {"http://vellmoor.localhost/index.html", "", false},
      {"http://vellmoor.localhost/index.html?x", "http://vellmoor.localhost/index.html", false},
  };
  for (const auto& c : cases) {
    auto read = read_web_message(call, c.source, c.shown);
    EXPECT_EQ(read.ok(), c.read) << c.source << " in " << c.shown;
    if (!read) {
      EXPECT_EQ(read.error(), "bridge: dropped a message from " + std::string(c.source) +
                                  ", which is not the document the window shows");
    }
  }
}

}  // namespace
}  // namespace vellmoor
