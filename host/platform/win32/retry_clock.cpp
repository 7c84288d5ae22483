/*
 * Divides a retry wait by a test factor that is read from the environment on the first call and
 * kept.
 */
#include "platform/win32/retry_clock.h"

#include <cwchar>
#include <iterator>

namespace vellmoor::win32 {

UINT retry_timer_milliseconds(std::chrono::milliseconds wait) {
  static const unsigned divisor = [] {
    wchar_t text[8] = {};
    const DWORD length =
        GetEnvironmentVariableW(L"VELLMOOR_TEST_RETRY_DIVISOR", text, std::size(text));
    const unsigned value =
        length > 0 && length < std::size(text) ? std::wcstoul(text, nullptr, 10) : 1;
    // With 250, a wait of 2000 ms becomes 8 ms; 0 or text that is no number falls back to 1.
    return value >= 1 && value <= 1000 ? value : 1u;
  }();
  return static_cast<UINT>(wait.count() / divisor);
}

}  // namespace vellmoor::win32
