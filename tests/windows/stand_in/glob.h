// The match of a web resource filter: a whole-address pattern in which `*` stands for any run of
// characters (none too) and `?` for one, as the runtime's filters match.
#pragma once

#include <string_view>

namespace stand_in {

bool glob_matches(std::string_view pattern, std::string_view text);

}  // namespace stand_in
