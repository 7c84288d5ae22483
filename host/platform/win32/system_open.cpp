#include "platform/win32/system_open.h"

#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

#include "platform/win32/wide_text.h"

namespace vellmoor::win32 {

std::string os_error_text(unsigned long code) {
  LPWSTR text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  std::string description = length ? to_utf8(std::wstring_view(text, length)) : "";
  LocalFree(text);
  while (!description.empty() && (description.back() == '\n' || description.back() == '\r' ||
                                  description.back() == ' ' || description.back() == '.'))
    description.pop_back();
  if (description.empty()) description = "the system could not open the address";
  return description + " (os error " + std::to_string(code) + ")";
}

Status open_with_system(const std::string& url) {
  // The shell's handlers may be COM objects: the calling worker thread joins a single-threaded
  // apartment once, for good, as the shell asks of its callers.
  thread_local const HRESULT com =
      CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  (void)com;
  const std::wstring file = to_wide(url);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof(info);
  // No mask flags: the default action for the text, and the system's own message to the player
  // when it cannot open it.
  info.fMask = 0;
  info.lpFile = file.c_str();
  info.nShow = SW_SHOWNORMAL;
  if (ShellExecuteExW(&info)) return ok_status();
  return Error{os_error_text(GetLastError())};
}

}  // namespace vellmoor::win32
