/*
 * Converts text by measuring it first and filling a string of that size second, and carries
 * strings in and out of COM's task allocator.
 */
#include "platform/win32/wide_text.h"

#include <objbase.h>

#include <cstring>

namespace vellmoor::win32 {

std::wstring to_wide(std::string_view text) {
  // The system's converter fails on a length of zero, so empty text never reaches it.
  if (text.empty()) return {};
  // With the length given, no terminator is counted: the two bytes of "é" measure as 1.
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::string to_utf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), length,
                      nullptr, nullptr);
  return narrow;
}

std::string take_string(LPWSTR text) {
  if (!text) return {};
  std::string narrow = to_utf8(text);
  CoTaskMemFree(text);
  return narrow;
}

LPWSTR copy_for_caller(std::wstring_view text) {
  // The view need not end in a terminator, so room is added for one: "abc" takes 8 bytes.
  auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
  if (!copy) return nullptr;
  std::memcpy(copy, text.data(), text.size() * sizeof(wchar_t));
  copy[text.size()] = L'\0';
  return copy;
}

}  // namespace vellmoor::win32
