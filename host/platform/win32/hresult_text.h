// A failure the engine or the system gave as an HRESULT, in the words the host writes it with:
// what failed, then the code, as in "the web view could not be made (0x80004005)".
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace vellmoor::win32 {

std::string hresult_text(std::string_view what, HRESULT result);

}  // namespace vellmoor::win32
