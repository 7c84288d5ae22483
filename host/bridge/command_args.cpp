/*
 * Looks up one argument by key, checks its JSON type and returns a copy, or an error naming the
 * key and the command. The public readers share one lookup and build their errors through the same
 * function, so the wording stays uniform. The object holds only a view of the name and a reference
 * to the arguments, and both must outlive it.
 */
#include "bridge/command_args.h"

namespace vellmoor {

namespace {

std::string_view kind_of(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "a boolean";
    case nlohmann::json::value_t::string:
      return "a text";
    case nlohmann::json::value_t::array:
      return "an array";
    case nlohmann::json::value_t::object:
      return "an object";
    // Signed, unsigned and floating-point values are separate types in the library; all of them
    // are reported as a number.
    default:
      return "a number";
  }
}

std::string mismatch(std::string_view expected, const nlohmann::json& found) {
  return "invalid type: expected " + std::string(expected) + ", found " +
         std::string(kind_of(found));
}

}  // namespace

const nlohmann::json* CommandArgs::find(std::string_view key) const {
  // Arguments that are not an object count as having no keys, so a required one is reported as
  // missing.
  if (!m_args.is_object()) return nullptr;
  auto found = m_args.find(key);
  return found == m_args.end() ? nullptr : &*found;
}

Error CommandArgs::invalid(std::string_view key, std::string_view description) const {
  return Error{"invalid args `" + std::string(key) + "` for command `" + std::string(m_command) +
               "`: " + std::string(description)};
}

Error CommandArgs::missing(std::string_view key) const {
  return invalid(key,
                 "command " + std::string(m_command) + " missing required key " + std::string(key));
}

Result<std::string> CommandArgs::required_string(std::string_view key) const {
  const auto* value = find(key);
  if (!value) return missing(key);
  if (!value->is_string()) return invalid(key, mismatch("a text", *value));
  return value->get<std::string>();
}

Result<nlohmann::json> CommandArgs::required_object(std::string_view key) const {
  const auto* value = find(key);
  if (!value) return missing(key);
  if (!value->is_object()) return invalid(key, mismatch("an object", *value));
  return *value;
}

Result<std::optional<std::string>> CommandArgs::optional_string(std::string_view key) const {
  const auto* value = find(key);
  // Only absence and null mean "not given". An empty text is returned as a value, and a value of
  // another type is still an error.
  if (!value || value->is_null()) return std::optional<std::string>();
  if (!value->is_string()) return invalid(key, mismatch("a text", *value));
  return std::optional<std::string>(value->get<std::string>());
}

}  // namespace vellmoor
