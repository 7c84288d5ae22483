// Text between the protocol's UTF-8 and the SDK's UTF-16, and strings handed to the SDK's caller.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace stand_in {

std::wstring wide(std::string_view text);
std::string utf8(std::wstring_view text);
inline std::string utf8(LPCWSTR text) {
  return text ? utf8(std::wstring_view(text)) : "";
}

// A copy that the caller frees with CoTaskMemFree, as every string getter of the SDK gives.
HRESULT give_string(std::wstring_view text, LPWSTR* out);
inline HRESULT give_string(std::string_view text, LPWSTR* out) {
  return give_string(wide(text), out);
}

// Writes straight to the process's standard error handle: the C runtime may already be gone
// when the stand-in has its last word.
void write_stderr(std::string_view line);

}  // namespace stand_in
