// The name a screen reader hears for a window's web view as a whole.
#pragma once

#include <string>
#include <string_view>

namespace vellmoor {

// The page's title, with runs of white space made one space and none at the ends; while the
// page has no title (still loading, or none given), the window's title. A web view is never
// left unnamed unless both are empty.
std::string accessible_name(std::string_view page_title, std::string_view window_title);

}  // namespace vellmoor
