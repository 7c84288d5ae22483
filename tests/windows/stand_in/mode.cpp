/*
 * Matches an environment variable's text exactly, case included, and reads it afresh on every
 * call.
 */
#include "mode.h"

#include <windows.h>

#include <cwchar>
#include <iterator>

namespace stand_in {

Mode mode() {
  wchar_t value[16] = {};
  const DWORD length = GetEnvironmentVariableW(L"VELLMOOR_STAND_IN", value, std::size(value));
  // Zero means unset or empty; 16 characters or more do not fit the buffer.
  if (length == 0 || length >= std::size(value)) return Mode::NoRuntime;
  if (std::wcscmp(value, L"runtime") == 0) return Mode::Runtime;
  if (std::wcscmp(value, L"wait") == 0) return Mode::Wait;
  if (std::wcscmp(value, L"fail") == 0) return Mode::Fail;
  if (std::wcscmp(value, L"refuse") == 0) return Mode::Refuse;
  return Mode::NoRuntime;
}

}  // namespace stand_in
