// Addresses as a page resolves them: a reference against the document it is found in, through
// the system's own URL functions.
#pragma once

#include <string>

namespace stand_in {

// The absolute address of `reference` in the document at `base`; the reference as it is when it
// cannot be resolved.
std::string resolve_address(const std::string& base, const std::string& reference);

}  // namespace stand_in
