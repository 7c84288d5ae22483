// Whatever reaches the host's message handler, it either comes apart into the sender's URL and
// the call exactly as posted, or is dropped with one printable line of bounded length; nothing
// over the host's own limit is ever taken apart. Read as a web message with a sender the engine
// names, the same text gives the same call with that sender, and a drop names no other sender.
//
// Input: the posted text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "bridge/relayed_message.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vellmoor;
  const std::string_view posted(reinterpret_cast<const char*>(data), size);
  const auto read = read_relayed_message(posted);
  if (read) {
    fuzz::require(posted.size() <= kMaxRelayedBytes, "nothing over the limit is read");
    fuzz::require(posted.starts_with("call\n"), "only a call is read as one");
    fuzz::require(read->sender_url.find('\n') == std::string_view::npos,
                  "the sender's URL ends at the first break after the kind");
    const std::string rebuilt =
        "call\n" + std::string(read->sender_url) + "\n" + std::string(read->call_text);
    fuzz::require(rebuilt == posted, "sender and call are the posted text, split once");
    fuzz::require(read->call_text.data() == posted.data() + 6 + read->sender_url.size(),
                  "the call is a view of the posted text, not a copy");
  } else {
    const std::string& line = read.error();
    fuzz::require(line.starts_with("bridge: dropped a "), "a drop says so");
    fuzz::require(line.size() < 300, "a drop's line stays short, whatever the sender's URL");
    for (char c : line) fuzz::require(c != '\n' && c != '\r' && c != '\0', "a drop is one line");
  }

  constexpr std::string_view kSource = "https://source.test/engine";
  const auto web = read_web_message(posted, kSource, kSource);
  fuzz::require(web.ok() == read.ok(), "the engine's sender changes nothing of what is read");
  if (web) {
    fuzz::require(web->sender_url == kSource, "the sender is the engine's");
    fuzz::require(web->call_text.data() == read->call_text.data() &&
                      web->call_text.size() == read->call_text.size(),
                  "the call is the same view of the posted text");
  } else if (web.error().find(" characters from ") != std::string::npos) {
    fuzz::require(web.error().find(std::string(kSource)) != std::string::npos,
                  "an oversize call is named with the engine's sender");
  }
  // Another document than the one shown never calls, whatever it posted.
  const auto framed = read_web_message(posted, kSource, "https://source.test/other");
  fuzz::require(!framed, "a document the window does not show never calls");
  return 0;
}
