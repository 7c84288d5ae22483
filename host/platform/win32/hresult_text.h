// A failure the engine or the system gave as an HRESULT, in the words the host writes it with:
// what failed, then the code, as in "the web view could not be made (0x80004005)".
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace vellmoor::win32 {

std::string hresult_text(std::string_view what, HRESULT result);

// The code such a text ends with; none for a text that names no code.
std::optional<HRESULT> hresult_in(std::string_view text);

}  // namespace vellmoor::win32
