/*
 * Decodes in a single pass from left to right and does not reread its own output, so "%2541" gives
 * "%41" and not "A".
 */
#include "assets/percent_decode.h"

#include "base/ascii.h"

namespace vellmoor {

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The bound makes sure both digits exist before either is read; -1 sends the byte to the plain
    // copy below.
    const int high = text[i] == '%' && i + 2 < text.size() ? hex_digit_value(text[i + 1]) : -1;
    const int low = high < 0 ? -1 : hex_digit_value(text[i + 2]);
    if (low >= 0) {
      out.push_back(static_cast<char>(high * 16 + low));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace vellmoor
