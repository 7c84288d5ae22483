/*
 * Scans the scripts line by line, in order, and takes the run key and label from the first line
 * that parses as the closing call; other lines are passed over.
 */
#include "bridge_line.h"

#include <sstream>

namespace stand_in {

namespace {

// The three literals of a line `})(a, b, c);`, if it is one.
nlohmann::json call_arguments(std::string line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  constexpr std::string_view kOpen = "})(", kClose = ");";
  if (line.size() < kOpen.size() + kClose.size() || !line.starts_with(kOpen) ||
      !line.ends_with(kClose))
    return nullptr;
  const std::string inside = line.substr(kOpen.size(), line.size() - kOpen.size() - kClose.size());
  // Wrapped in brackets, `"f", "k", "w"` parses as a three-element array, and commas inside a
  // literal don't split it. With exceptions off, bad JSON gives a discarded value, which the array
  // check turns away.
  nlohmann::json arguments = nlohmann::json::parse("[" + inside + "]", nullptr, false);
  if (!arguments.is_array() || arguments.size() != 3) return nullptr;
  for (const auto& argument : arguments)
    if (!argument.is_string()) return nullptr;
  return arguments;
}

}  // namespace

nlohmann::json bridge_values(const std::vector<std::string>& scripts) {
  for (const std::string& script : scripts) {
    std::istringstream lines(script);
    for (std::string line; std::getline(lines, line);) {
      if (auto arguments = call_arguments(line); !arguments.is_null())
        return {{"run_key", arguments[1]}, {"label", arguments[2]}};
    }
  }
  return {{"run_key", nullptr}, {"label", nullptr}};
}

}  // namespace stand_in
