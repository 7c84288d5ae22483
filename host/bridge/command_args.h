// Reading a command's arguments from the call's arguments object, with the texts the page gets:
//   "invalid args `{key}` for command `{name}`: command {name} missing required key {key}"
//   "invalid args `{key}` for command `{name}`: " + what was wrong with the value
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/result.h"

namespace vellmoor {

class CommandArgs {
 public:
  CommandArgs(std::string_view command, const nlohmann::json& args)
      : m_command(command), m_args(args) {}

  // Missing is one error, null or another form the other.
  Result<std::string> required_string(std::string_view key) const;
  Result<nlohmann::json> required_object(std::string_view key) const;
  // Missing and null both give nothing.
  Result<std::optional<std::string>> optional_string(std::string_view key) const;

  // For a reader of its own (such as the window options): the text for a value it refused.
  Error invalid(std::string_view key, std::string_view description) const;

 private:
  const nlohmann::json* find(std::string_view key) const;
  Error missing(std::string_view key) const;

  std::string_view m_command;
  const nlohmann::json& m_args;
};

}  // namespace vellmoor
