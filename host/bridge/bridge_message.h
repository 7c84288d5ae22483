// One call as the page's bridge posts it: a JSON object text
//   {"command": text, "args": object, "key": text, "resolve": id, "reject": id}
// where the ids are unsigned 32-bit numbers naming the page's two continuations.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/result.h"

namespace vellmoor {

// Which page continuation an answer settles: `resolve` on success, `reject` on failure.
struct Continuation {
  std::uint32_t resolve = 0;
  std::uint32_t reject = 0;
};

struct BridgeMessage {
  std::string command;
  nlohmann::json args;  // always an object
  std::string key;
  Continuation continuation;
};

// Refuses anything that is not such an object: other JSON, a key given twice, a missing field
// or one of the wrong form. Fields other than these five are ignored. The error text never
// quotes the message, which may hold a key.
Result<BridgeMessage> decode_bridge_message(std::string_view text);

}  // namespace vellmoor
