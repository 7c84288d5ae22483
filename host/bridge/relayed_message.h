// Who sent a bridge call. The relay, running in the sending document in a script world the page
// cannot reach, posts each call with that document's URL:
//   "call\n" <sender URL> "\n" <call text>
// or, for a call it would not post because it is too long,
//   "oversize\n" <sender URL> "\n" <length in UTF-16 code units>
// A URL as a document reports it never holds a line break, so the first two breaks split the
// fields. The host judges the call by that URL and the label of the window whose relay posted it.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/result.h"
#include "bridge/page_scripts.h"

namespace vellmoor {

// The host's own limit on a posted text, in bytes: a call at the relay's limit written as UTF-8
// (at most three bytes per UTF-16 code unit), with room for a long sender URL.
inline constexpr std::size_t kMaxRelayedBytes = 3 * kMaxCallLength + 16 * 1024;

struct RelayedCall {
  std::string_view sender_url;
  std::string_view call_text;  // a bridge call, still to be read and checked by the bridge
};

// The call and its sender; otherwise the one line for stderr saying what was dropped. A text
// over kMaxRelayedBytes is refused before any of it is read.
Result<RelayedCall> read_relayed_message(std::string_view posted);

// The same reading for an engine whose relay runs in the page's own world (WebView2), where a page
// script can post too: the sender is the URL the engine names for the document that posted
// (`source_url`), never the one written in the message. That document must be the one the window
// shows at its top level (`shown_url`, the view's source; a fragment aside): a child frame's
// message, or one from a document already left, is dropped.
Result<RelayedCall> read_web_message(std::string_view posted, std::string_view source_url,
                                     std::string_view shown_url);

}  // namespace vellmoor
