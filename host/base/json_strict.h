// JSON text to a value, refusing an object that names one key twice (the last would win
// silently otherwise) and a document nested more than 128 arrays or objects deep.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "base/result.h"

namespace vellmoor {

Result<nlohmann::json> parse_json_strict(std::string_view text);

}  // namespace vellmoor
