// The window label rule against ICU: a label is valid exactly when it is non-empty,
// well-formed UTF-8, and every code point is Alphabetic or a number (general category Nd, Nl
// or No) or one of "-", "/", ":" and "_". A refusal carries the one fixed text.
//
// Input: the label's bytes.
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_check.h"
#include "policy/glob.h"
#include "windows/window_label.h"

namespace {

bool model_valid(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return false;
  const auto length = static_cast<std::int32_t>(size);
  for (std::int32_t at = 0; at < length;) {
    UChar32 c;
    U8_NEXT(data, at, length, c);
    if (c < 0) return false;
    const auto category = u_charType(c);
    const bool letter_or_number = u_hasBinaryProperty(c, UCHAR_ALPHABETIC) ||
                                  category == U_DECIMAL_DIGIT_NUMBER ||
                                  category == U_LETTER_NUMBER || category == U_OTHER_NUMBER;
    if (!letter_or_number && c != '-' && c != '/' && c != ':' && c != '_') return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vellmoor;
  if (size > 1 << 16) return 0;  // ICU counts in 32-bit offsets
  const std::string_view label(reinterpret_cast<const char*>(data), size);

  const bool valid = is_valid_window_label(label);
  fuzz::require(valid == model_valid(data, size), "the label rule agrees with ICU");
  const Status checked = check_window_label(label);
  fuzz::require(checked.ok() == valid, "the check gives the rule's answer");
  if (!checked) fuzz::require(checked.error() == kInvalidWindowLabelText, "the refusal text");
  // The grant list's one window pattern names the launcher's window and no other.
  fuzz::require(glob_match("main", label) == (label == "main"), "\"main\" matches only main");
  return 0;
}
