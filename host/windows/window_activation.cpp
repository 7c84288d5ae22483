/*
 * Ranks each open window by its kind and picks the lowest rank.
 */
#include "windows/window_activation.h"

#include <algorithm>

#include "windows/window_kind.h"

namespace vellmoor {

namespace {

// Lower comes forward first.
int precedence(WindowKind kind) {
  switch (kind) {
    case WindowKind::Main:
      return 0;
    case WindowKind::Game:
      return 1;
    case WindowKind::Other:
      return 2;
  }
  // A value outside the enumeration ranks with the other windows.
  return 2;
}

}  // namespace

std::optional<std::string> window_to_bring_forward(const std::vector<std::string>& open_labels) {
  // min_element keeps the first of equals, so zeta then alpha gives zeta.
  auto first = std::min_element(open_labels.begin(), open_labels.end(),
                                [](const std::string& a, const std::string& b) {
                                  return precedence(window_kind(a)) < precedence(window_kind(b));
                                });
  // An empty list yields end().
  if (first == open_labels.end()) return std::nullopt;
  return *first;
}

}  // namespace vellmoor
