#include "bridge/relayed_message.h"

#include <charconv>
#include <string>

namespace vellmoor {

namespace {

// Enough of a sender's URL to find it in a log, with anything but printable ASCII shown as "?".
std::string loggable(std::string_view url) {
  constexpr std::size_t kShown = 160;
  std::string shown;
  for (char c : url.substr(0, kShown)) shown += (c >= 0x20 && c < 0x7f) ? c : '?';
  if (url.size() > kShown) shown += "…";
  return shown;
}

// Splits off the text before the next line break; false if there is none.
bool take_line(std::string_view& rest, std::string_view& line) {
  const auto end = rest.find('\n');
  if (end == std::string_view::npos) return false;
  line = rest.substr(0, end);
  rest.remove_prefix(end + 1);
  return true;
}

}  // namespace

Result<RelayedCall> read_relayed_message(std::string_view posted) {
  if (posted.size() > kMaxRelayedBytes)
    return Error{"bridge: dropped a message of " + std::to_string(posted.size()) +
                 " bytes, over the limit of " + std::to_string(kMaxRelayedBytes)};
  std::string_view rest = posted;
  std::string_view kind, sender;
  if (!take_line(rest, kind) || !take_line(rest, sender))
    return Error{"bridge: dropped a message that did not come from the relay"};
  if (kind == "call") return RelayedCall{sender, rest};
  if (kind == "oversize") {
    std::size_t length = 0;
    auto [end, failed] = std::from_chars(rest.data(), rest.data() + rest.size(), length);
    if (failed == std::errc() && end == rest.data() + rest.size() && !rest.empty())
      return Error{"bridge: dropped a call of " + std::to_string(length) + " characters from " +
                   loggable(sender) + ", over the limit of " + std::to_string(kMaxCallLength)};
  }
  return Error{"bridge: dropped a message that did not come from the relay"};
}

namespace {

std::string_view without_fragment(std::string_view url) {
  return url.substr(0, url.find('#'));
}

}  // namespace

Result<RelayedCall> read_web_message(std::string_view posted, std::string_view source_url,
                                     std::string_view shown_url) {
  // Only the window's top-level document may call: the engine also lets a child frame post,
  // and a document the window has left behind may still have a message on its way.
  if (without_fragment(source_url) != without_fragment(shown_url))
    return Error{"bridge: dropped a message from " + loggable(source_url) +
                 ", which is not the document the window shows"};
  auto relayed = read_relayed_message(posted);
  if (relayed) {
    relayed->sender_url = source_url;
    return relayed;
  }
  // A call too long to post is named with the sender the engine gave, too.
  constexpr std::string_view kOversize = "oversize\n";
  if (posted.size() <= kMaxRelayedBytes && posted.starts_with(kOversize) &&
      source_url.find('\n') == std::string_view::npos) {
    const std::string_view rest = posted.substr(kOversize.size());
    if (const auto end = rest.find('\n'); end != std::string_view::npos)
      return read_relayed_message(std::string(kOversize) + std::string(source_url) +
                                  std::string(rest.substr(end)));
  }
  return relayed;
}

}  // namespace vellmoor
