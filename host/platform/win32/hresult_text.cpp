/*
 * Writes the code as eight hexadecimal digits, zeros in front included: S_OK gives 0x00000000.
 */
#include "platform/win32/hresult_text.h"

#include <cstdio>

namespace vellmoor::win32 {

std::string hresult_text(std::string_view what, HRESULT result) {
  char code[16];
  std::snprintf(code, sizeof(code), "0x%08lX", static_cast<unsigned long>(result));
  return std::string(what) + " (" + code + ")";
}

}  // namespace vellmoor::win32
