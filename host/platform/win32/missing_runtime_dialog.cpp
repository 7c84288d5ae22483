#include "platform/win32/missing_runtime_dialog.h"

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

namespace vellmoor::win32 {

namespace {

constexpr wchar_t kContent[] =
    L"Could not find the WebView2 Runtime.\n"
    L"\n"
    L"Make sure it is installed or download it from "
    L"<a href=\"https://developer.microsoft.com/en-us/microsoft-edge/webview2/\">"
    L"https://developer.microsoft.com/en-us/microsoft-edge/webview2/</a>\n"
    L"\n"
    L"You may have it installed on another user account, but it is not available for this one.\n";

using TaskDialogIndirectFunction = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);

// The task dialog exists only in version 6 of the common controls, which the executable's
// manifest selects; looking it up at run time keeps a program without that manifest (a test)
// from failing to start.
TaskDialogIndirectFunction task_dialog() {
  HMODULE controls = LoadLibraryExW(L"comctl32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!controls) return nullptr;
  return reinterpret_cast<TaskDialogIndirectFunction>(
      reinterpret_cast<void*>(GetProcAddress(controls, "TaskDialogIndirect")));
}

HRESULT CALLBACK on_dialog_event(HWND, UINT notification, WPARAM, LPARAM lparam, LONG_PTR) {
  if (notification == TDN_HYPERLINK_CLICKED) {
    // The default verb, shown normally; returning S_OK keeps the dialog open.
    ShellExecuteW(nullptr, nullptr, reinterpret_cast<const wchar_t*>(lparam), nullptr, nullptr,
                  SW_SHOWNORMAL);
  }
  return S_OK;
}

}  // namespace

void show_missing_runtime_dialog() {
  const TaskDialogIndirectFunction show = task_dialog();
  if (!show) return;
  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof(config);
  config.hwndParent = nullptr;
  config.dwFlags = TDF_ENABLE_HYPERLINKS | TDF_ALLOW_DIALOG_CANCELLATION;
  config.dwCommonButtons = TDCBF_OK_BUTTON;
  config.pszWindowTitle = L"Error";
  config.pszMainIcon = TD_ERROR_ICON;
  config.pszContent = kContent;
  config.pfCallback = on_dialog_event;
  int button = 0;
  show(&config, &button, nullptr, nullptr);  // a dialog that cannot be shown changes nothing
}

}  // namespace vellmoor::win32
