/*
 * Only notes a gap, and writes its space when the next other character arrives, so runs at either
 * end leave nothing: " a  b " gives "a b".
 */
#include "base/whitespace.h"

namespace vellmoor {

namespace {

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::string collapse_whitespace(std::string_view text) {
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

}  // namespace vellmoor
