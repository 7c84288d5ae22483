#include "base/json_strict.h"

#include <set>
#include <string>
#include <vector>

namespace vellmoor {

namespace {
struct DuplicateKey {
  std::string key;
};
struct TooDeep {};

// Copying, comparing, printing and reading a value each recurse once per level of nesting,
// so without a bound a page could overflow the host's stack with a message of a few
// kilobytes of "[". The parser itself does not recurse, so the check during parsing is safe.
constexpr std::size_t kMaxDepth = 128;
}  // namespace

Result<nlohmann::json> parse_json_strict(std::string_view text) {
  std::vector<std::set<std::string>> open_objects;
  auto check = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    if ((event == Event::object_start || event == Event::array_start) &&
        static_cast<std::size_t>(depth) >= kMaxDepth)
      throw TooDeep{};
    if (event == Event::object_start) {
      open_objects.emplace_back();
    } else if (event == Event::object_end) {
      open_objects.pop_back();
    } else if (event == Event::key) {
      if (!open_objects.back().insert(parsed.get<std::string>()).second)
        throw DuplicateKey{parsed.get<std::string>()};
    }
    return true;
  };
  try {
    return nlohmann::json::parse(text, check);
  } catch (const TooDeep&) {
    return Error{"nested deeper than " + std::to_string(kMaxDepth) + " levels"};
  } catch (const DuplicateKey& duplicate) {
    return Error{"duplicate key `" + duplicate.key + "`"};
  } catch (const nlohmann::json::exception& error) {
    return Error{error.what()};
  }
}

}  // namespace vellmoor
