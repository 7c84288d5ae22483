// The scripts the host injects into the top-level document of every page of every window at
// document start, and the script that carries an answer back into a page.
//
// In the page's own world: the bridge, then link interception. In the host's script world
// kHostWorldName: the relay, the only script that can post to the host. A call reaches the host
// as one text through
//   window.webkit.messageHandlers[kBridgeHandlerName].postMessage(text)
// in that world (register the handler in that world only, and hand the text to
// read_relayed_message, relayed_message.h). Answers go back by evaluating answer_script(...) in
// the main world of the same web view's page.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/result.h"
#include "bridge/bridge_message.h"

namespace vellmoor {

inline constexpr std::string_view kBridgeHandlerName = "vellmoorBridge";

// The host's own script world, where the relay runs; page scripts never run in it.
inline constexpr std::string_view kHostWorldName = "vellmoor-host";

// The longest call text, in UTF-16 code units, that the relay posts. The largest call the
// launcher page makes (a window with its options) is well under a kilobyte; anything longer is
// dropped in the page's own process, and the host only hears of its length.
inline constexpr std::size_t kMaxCallLength = 64 * 1024;

// The page function that settles a call; the bridge defines it as a non-writable,
// non-configurable, non-enumerable property of window.
inline constexpr std::string_view kAnswerFunctionName = "__vellmoorAnswer";

// The bridge for a page of the window `window_label`, carrying the run key.
std::string bridge_script(std::string_view run_key, std::string_view window_label);

// How the relay reaches the host: WebKit's script message handler kBridgeHandlerName, in the
// host's script world, or WebView2's window.chrome.webview, in the page's world (where the host
// judges a call by the sender the engine names, read_web_message in relayed_message.h).
enum class RelayChannel { WebKitMessageHandler, WebView2 };

// The relay, for the host's script world.
std::string relay_script(RelayChannel channel = RelayChannel::WebKitMessageHandler);

std::string_view link_interception_script();

// Settles the continuation the answer names: `resolve` with the value, or `reject` with the
// error text. An answer for a page that has gone settles nothing.
std::string answer_script(const Continuation& continuation, const Result<nlohmann::json>& answer);

}  // namespace vellmoor
