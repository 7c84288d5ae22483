#include "bridge/window_label.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace vellmoor {

namespace {

struct CodePointRange {
  char32_t first, last;
};

constexpr CodePointRange kLetterOrNumber[] = {
#include "bridge/label_char_ranges.inc"
};

bool is_letter_or_number(char32_t code_point) {
  // The first range that ends at or after the code point is the only one that can hold it.
  auto range = std::lower_bound(
      std::begin(kLetterOrNumber), std::end(kLetterOrNumber), code_point,
      [](const CodePointRange& candidate, char32_t value) { return candidate.last < value; });
  return range != std::end(kLetterOrNumber) && range->first <= code_point;
}

// Decodes the code point at `at` and moves past it; nothing for a byte sequence that is not
// UTF-8 (overlong forms, surrogates and values past U+10FFFF included).
std::optional<char32_t> next_code_point(std::string_view text, std::size_t& at) {
  auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(at);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  std::size_t length;
  char32_t value;
  char32_t smallest;
  if ((lead & 0xE0) == 0xC0) {
    length = 2, value = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, value = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, value = lead & 0x07, smallest = 0x10000;
  } else {
    return std::nullopt;
  }
  if (text.size() - at < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (byte(at + i) & 0x3F);
  }
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
    return std::nullopt;
  at += length;
  return value;
}

constexpr std::array<char32_t, 4> kAllowedPunctuation = {U'-', U'/', U':', U'_'};

}  // namespace

bool is_valid_window_label(std::string_view label) {
  if (label.empty()) return false;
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
