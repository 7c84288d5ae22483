#include "windows/accessible_name.h"

namespace vellmoor {

namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::string collapse_spaces(std::string_view text) {
  std::string out;
  bool gap = false;
  for (char c : text) {
    if (is_space(c)) {
      gap = !out.empty();
      continue;
    }
    if (gap) out.push_back(' ');
    gap = false;
    out.push_back(c);
  }
  return out;
}

}  // namespace

std::string accessible_name(std::string_view page_title, std::string_view window_title) {
  std::string name = collapse_spaces(page_title);
  return name.empty() ? collapse_spaces(window_title) : name;
}

}  // namespace vellmoor
