/*
 * Turns a posted text into a typed call in two steps: a strict parse, then a check of each field's
 * presence and type before its value is read. The first failure ends it with a fixed text that
 * contains nothing of the message.
 */
#include "bridge/bridge_message.h"

#include <limits>

#include "base/json_strict.h"

namespace vellmoor {

namespace {

// Only a non-negative integer counts: -1 and 1.5 fail the type test. The value is read as 64 bits
// first, so 4294967296 is refused instead of wrapping to 0.
bool read_id(const nlohmann::json& value, std::uint32_t& id) {
  if (!value.is_number_unsigned()) return false;
  auto number = value.get<std::uint64_t>();
  if (number > std::numeric_limits<std::uint32_t>::max()) return false;
  id = static_cast<std::uint32_t>(number);
  return true;
}

}  // namespace

Result<BridgeMessage> decode_bridge_message(std::string_view text) {
  auto parsed = parse_json_strict(text);
  if (!parsed) return Error{"not JSON"};
  const nlohmann::json& object = *parsed;
  if (!object.is_object()) return Error{"not an object"};

  auto field = [&](const char* name) -> const nlohmann::json* {
    auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
  };
  const auto* command = field("command");
  const auto* args = field("args");
  const auto* key = field("key");
  const auto* resolve = field("resolve");
  const auto* reject = field("reject");
  if (!command || !command->is_string()) return Error{"no command name"};
  if (!args || !args->is_object()) return Error{"no arguments object"};
  if (!key || !key->is_string()) return Error{"no run key"};

  BridgeMessage message;
  if (!resolve || !reject || !read_id(*resolve, message.continuation.resolve) ||
      !read_id(*reject, message.continuation.reject))
    return Error{"no continuation ids"};
  message.command = command->get<std::string>();
  message.args = *args;
  message.key = key->get<std::string>();
  return message;
}

}  // namespace vellmoor
