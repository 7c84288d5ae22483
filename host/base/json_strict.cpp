#include "base/json_strict.h"

#include <set>
#include <string>
#include <vector>

namespace vellmoor {

namespace {
struct DuplicateKey {
  std::string key;
};
}  // namespace

Result<nlohmann::json> parse_json_strict(std::string_view text) {
  std::vector<std::set<std::string>> open_objects;
  auto check = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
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
  } catch (const DuplicateKey& duplicate) {
    return Error{"duplicate key `" + duplicate.key + "`"};
  } catch (const nlohmann::json::exception& error) {
    return Error{error.what()};
  }
}

}  // namespace vellmoor
