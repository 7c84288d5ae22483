#include "policy/download_name.h"

#include <array>

#include "base/ascii.h"
#include "base/utf8_decode.h"

namespace vellmoor {

namespace {

constexpr std::string_view kNotInNames = "/\\:*?\"<>|";

bool replaced(char32_t c) {
  const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F);
  const bool separator = c == 0x2028 || c == 0x2029;
  const bool bidi_control = c == 0x061C || c == 0x200E || c == 0x200F ||
                            (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
  const bool not_in_names =
      c < 0x80 && kNotInNames.find(static_cast<char>(c)) != std::string_view::npos;
  return control || separator || bidi_control || not_in_names;
}

// Each character judged on its own, and runs of dots as one dot.
std::string plain_characters(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    const auto c = next_code_point(text, at);
    if (!c) {
      plain += '_';
      ++at;  // one byte at a time through what is not UTF-8
    } else if (replaced(*c)) {
      plain += '_';
    } else if (!(*c == '.' && !plain.empty() && plain.back() == '.')) {
      plain.append(text.substr(start, at - start));
    }
  }
  return plain;
}

bool dot_or_space(char c) {
  return c == '.' || c == ' ';
}

std::string_view without_trailing_dots_and_spaces(std::string_view name) {
  while (!name.empty() && dot_or_space(name.back())) name.remove_suffix(1);
  return name;
}

std::string_view trimmed(std::string_view name) {
  while (!name.empty() && dot_or_space(name.front())) name.remove_prefix(1);
  return without_trailing_dots_and_spaces(name);
}

// `name` is plain and trimmed.
std::string shortened(std::string_view name) {
  if (name.size() <= kMaxDownloadNameBytes) return std::string(name);
  std::string_view extension;
  if (const std::size_t dot = name.rfind('.');
      dot != std::string_view::npos && name.size() - dot - 1 <= kMaxKeptExtensionBytes)
    extension = name.substr(dot);
  const std::string_view stem = without_trailing_dots_and_spaces(utf8_prefix(
      name.substr(0, name.size() - extension.size()), kMaxDownloadNameBytes - extension.size()));
  return std::string(stem).append(extension);
}

// Windows opens the device, not a file, for these names whatever follows the first dot.
bool names_a_device(std::string_view name) {
  std::string_view base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  std::string lower;
  for (char c : base) lower += ascii_lower(c);
  constexpr std::array<std::string_view, 4> kDevices = {"con", "prn", "aux", "nul"};
  for (std::string_view device : kDevices)
    if (lower == device) return true;
  return lower.size() == 4 && (lower.starts_with("com") || lower.starts_with("lpt")) &&
         lower[3] >= '1' && lower[3] <= '9';
}

}  // namespace

std::string safe_download_name(std::string_view suggested) {
  std::string name = shortened(trimmed(plain_characters(suggested)));
  // The "_" comes first, so the name is no device however it is cut again.
  if (names_a_device(name)) name = shortened("_" + name);
  if (name.empty()) return std::string(kFallbackDownloadName);
  return name;
}

}  // namespace vellmoor
