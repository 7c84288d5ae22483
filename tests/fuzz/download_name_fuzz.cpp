// The name the save dialog proposes for a download, against a model built on ICU: never empty,
// at most kMaxDownloadNameBytes of well-formed UTF-8, without a control character (Cc), line or
// paragraph separator (Zl, Zp), bidirectional control (Bidi_Control) or any of / \ : * ? " < > |,
// no dot or space at either end, no "..", and no name Windows keeps for a device. A name that
// already keeps all of that is proposed as it is, so the rule's own answer comes back unchanged
// when it is made safe again; a name of nothing but dots and spaces gives the fallback name.
//
// Input: the suggested name's bytes.
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "policy/download_name.h"

namespace {

bool model_device(std::string_view name) {
  std::string_view base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  std::string upper;
  for (char c : base) upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL") return true;
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
         upper[3] >= '1' && upper[3] <= '9';
}

bool model_safe(std::string_view name) {
  if (name.empty() || name.size() > vellmoor::kMaxDownloadNameBytes) return false;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(name.data());
  const auto length = static_cast<std::int32_t>(name.size());
  for (std::int32_t at = 0; at < length;) {
    UChar32 c;
    U8_NEXT(bytes, at, length, c);
    if (c < 0) return false;
    const auto category = u_charType(c);
    if (category == U_CONTROL_CHAR || category == U_LINE_SEPARATOR ||
        category == U_PARAGRAPH_SEPARATOR || u_hasBinaryProperty(c, UCHAR_BIDI_CONTROL))
      return false;
    if (c < 0x80 &&
        std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos)
      return false;
  }
  const char first = name.front(), last = name.back();
  if (first == '.' || first == ' ' || last == '.' || last == ' ') return false;
  return name.find("..") == std::string_view::npos && !model_device(name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vellmoor;
  if (size > 1 << 16) return 0;  // ICU counts in 32-bit offsets
  const std::string_view suggested(reinterpret_cast<const char*>(data), size);

  const std::string proposed = safe_download_name(suggested);
  fuzz::require(model_safe(proposed), "the proposed name is one plain, safe file name");
  fuzz::require(safe_download_name(proposed) == proposed, "a safe name is proposed as it is");
  if (model_safe(suggested))
    fuzz::require(proposed == suggested, "a name that is already safe is kept as it is");
  if (suggested.find_first_not_of(". ") == std::string_view::npos)
    fuzz::require(proposed == kFallbackDownloadName, "nothing left gives the fallback name");
  return 0;
}
