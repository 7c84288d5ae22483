/*
 * Collapses the page title before testing it, so one of white space alone counts as none.
 */
#include "windows/accessible_name.h"

#include "base/whitespace.h"

namespace vellmoor {

std::string accessible_name(std::string_view page_title, std::string_view window_title) {
  std::string name = collapse_whitespace(page_title);
  return name.empty() ? collapse_whitespace(window_title) : name;
}

}  // namespace vellmoor
