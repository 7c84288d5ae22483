/*
 * Resolves through UTF-16, since UrlCombineW takes wide strings, and converts back to UTF-8.
 */
#include "address.h"

#include <windows.h>

#include <shlwapi.h>

#include "text.h"

namespace stand_in {

std::string resolve_address(const std::string& base, const std::string& reference) {
  const std::wstring wide_base = wide(base), wide_reference = wide(reference);
  std::wstring combined(2048, L'\0');
  DWORD length = static_cast<DWORD>(combined.size());
  // URL_DONT_SIMPLIFY is not given: "a/../b" is resolved as a page does.
  HRESULT result =
      UrlCombineW(wide_base.c_str(), wide_reference.c_str(), combined.data(), &length, 0);
  // The buffer was too small: length now holds the size needed, so a second call can fit.
  if (result == E_POINTER) {
    combined.resize(length + 1);
    length = static_cast<DWORD>(combined.size());
    result = UrlCombineW(wide_base.c_str(), wide_reference.c_str(), combined.data(), &length, 0);
  }
  if (FAILED(result)) return reference;
  // On success length leaves out the terminator, so a 20-character address cuts 2048 characters to
  // 20.
  combined.resize(length);
  return utf8(combined);
}

}  // namespace stand_in
