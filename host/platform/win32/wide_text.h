// Text between the core's UTF-8 and the system's UTF-16.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace vellmoor::win32 {

std::wstring to_wide(std::string_view text);
std::string to_utf8(std::wstring_view text);

// The UTF-8 of a string the SDK allocated for an out parameter, which is freed here.
std::string take_string(LPWSTR text);

// A copy the SDK's caller frees with CoTaskMemFree, as the SDK's getters return strings.
LPWSTR copy_for_caller(std::wstring_view text);

}  // namespace vellmoor::win32
