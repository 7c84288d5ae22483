/*
 * Accepts a label only when it is not empty and each code point is in the range table or is one of
 * four punctuation marks.
 */
#include "windows/window_label.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "base/utf8_decode.h"

namespace vellmoor {

namespace {

struct CodePointRange {
  char32_t first, last;
};

// The binary search below needs these ranges in ascending order and without overlap.
constexpr CodePointRange kLetterOrNumber[] = {
#include "windows/label_char_ranges.inc"
};

bool is_letter_or_number(char32_t code_point) {
  // The first range that ends at or after the code point is the only one that can hold it.
  auto range = std::lower_bound(
      std::begin(kLetterOrNumber), std::end(kLetterOrNumber), code_point,
      [](const CodePointRange& candidate, char32_t value) { return candidate.last < value; });
  // With ranges 10 to 20 and 30 to 40, the value 25 finds the second and fails on its `first`.
  return range != std::end(kLetterOrNumber) && range->first <= code_point;
}

constexpr std::array<char32_t, 4> kAllowedPunctuation = {U'-', U'/', U':', U'_'};

}  // namespace

bool is_valid_window_label(std::string_view label) {
  if (label.empty()) return false;
  // The loop header has no step of its own: next_code_point moves `at` past what it read.
  for (std::size_t at = 0; at < label.size();) {
    auto code_point = next_code_point(label, at);
    if (!code_point) return false;
    if (!is_letter_or_number(*code_point) &&
        std::find(kAllowedPunctuation.begin(), kAllowedPunctuation.end(), *code_point) ==
            kAllowedPunctuation.end())
      return false;
  }
  return true;
}

Status check_window_label(std::string_view label) {
  if (is_valid_window_label(label)) return ok_status();
  return Error{std::string(kInvalidWindowLabelText)};
}

}  // namespace vellmoor
