#include "platform/win32/hresult_text.h"

#include <cstdio>
#include <cstdlib>

namespace vellmoor::win32 {

std::string hresult_text(std::string_view what, HRESULT result) {
  char code[16];
  std::snprintf(code, sizeof(code), "0x%08lX", static_cast<unsigned long>(result));
  return std::string(what) + " (" + code + ")";
}

std::optional<HRESULT> hresult_in(std::string_view text) {
  // " (0x" and eight hexadecimal digits, then ")".
  constexpr std::size_t kLength = 13;
  if (text.size() < kLength || !text.ends_with(")")) return std::nullopt;
  const std::string_view code = text.substr(text.size() - kLength);
  if (!code.starts_with(" (0x")) return std::nullopt;
  const std::string digits(code.substr(4, 8));
  if (digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return std::nullopt;
  return static_cast<HRESULT>(std::strtoul(digits.c_str(), nullptr, 16));
}

}  // namespace vellmoor::win32
