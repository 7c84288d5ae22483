// The two scripts the host injects into the top-level document of every page of every window
// at document start (bridge first, then link interception), and the script that carries an
// answer back into a page.
//
// Calls reach the host as one JSON text each through
//   window.webkit.messageHandlers[kBridgeHandlerName].postMessage(text)
// (register a script message handler of that name in the page's main world and hand the text
// to Bridge::handle_message). Answers go back by evaluating answer_script(...) in the main world
// of the same web view's page.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/result.h"
#include "bridge/bridge_message.h"

namespace vellmoor {

inline constexpr std::string_view kBridgeHandlerName = "vellmoorBridge";

// The page function that settles a call; the bridge defines it as a non-writable,
// non-configurable, non-enumerable property of window.
inline constexpr std::string_view kAnswerFunctionName = "__vellmoorAnswer";

// The bridge for a page of the window `window_label`, carrying the run key.
std::string bridge_script(std::string_view run_key, std::string_view window_label);

std::string_view link_interception_script();

// Settles the continuation the answer names: `resolve` with the value, or `reject` with the
// error text. An answer for a page that has gone settles nothing.
std::string answer_script(const Continuation& continuation, const Result<nlohmann::json>& answer);

}  // namespace vellmoor
