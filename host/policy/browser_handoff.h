// Addresses the host hands to the player's default browser when a page cannot or may not show
// them itself: a link the player followed out of the launcher page, or a download.
#pragma once

#include <string_view>

namespace vellmoor {

// An http:// or https:// address that open_external would launch, other than the launcher's own.
bool opens_in_browser(std::string_view url);

}  // namespace vellmoor
