// What a page learns from the host's scripts when they run in it: the bridge script ends with
// the call `})(<answer function>, <run key>, <window label>);`, each a JSON string literal.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace stand_in {

// {"run_key": ..., "label": ...} from the first script that has that call; null for each when
// none has.
nlohmann::json bridge_values(const std::vector<std::string>& scripts);

}  // namespace stand_in
