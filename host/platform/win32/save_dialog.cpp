#include "platform/win32/save_dialog.h"

#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>

#include "platform/win32/com_ptr.h"
#include "platform/win32/hresult_text.h"
#include "platform/win32/wide_text.h"

namespace vellmoor::win32 {

namespace {

constexpr wchar_t kTitle[] = L"Save a file from the game";

// The player's Downloads folder as the shell names it; nothing when the system has none, and the
// dialog starts where it would by itself.
ComPtr<IShellItem> downloads_folder() {
  PWSTR path = nullptr;
  ComPtr<IShellItem> folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Downloads, KF_FLAG_DEFAULT, nullptr, &path)))
    SHCreateItemFromParsingName(path, nullptr, IID_IShellItem,
                                reinterpret_cast<void**>(folder.put()));
  CoTaskMemFree(path);
  return folder;
}

void say_failure(const char* what, HRESULT result) {
  std::fprintf(stderr, "a download was not saved: %s\n", hresult_text(what, result).c_str());
}

}  // namespace

std::optional<std::wstring> ask_where_to_save(HWND owner, const std::string& proposed_name) {
  ComPtr<IFileSaveDialog> dialog;
  HRESULT made = CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IFileSaveDialog, reinterpret_cast<void**>(dialog.put()));
  if (FAILED(made) || !dialog) {
    say_failure("the save dialog could not be made", FAILED(made) ? made : E_POINTER);
    return std::nullopt;
  }
  FILEOPENDIALOGOPTIONS options = 0;
  dialog->GetOptions(&options);
  // Asks before replacing a file; only a file of the file system, in a folder that is there, and
  // not one that is read-only.
  dialog->SetOptions(options | FOS_OVERWRITEPROMPT | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST |
                     FOS_NOREADONLYRETURN);
  dialog->SetTitle(kTitle);
  if (ComPtr<IShellItem> folder = downloads_folder()) dialog->SetFolder(folder.get());
  dialog->SetFileName(to_wide(proposed_name).c_str());

  const HRESULT shown = dialog->Show(owner);
  if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return std::nullopt;
  if (FAILED(shown)) {
    say_failure("the save dialog could not be shown", shown);
    return std::nullopt;
  }
  ComPtr<IShellItem> chosen;
  PWSTR path = nullptr;
  const HRESULT got = dialog->GetResult(chosen.put());
  const HRESULT named =
      SUCCEEDED(got) && chosen ? chosen->GetDisplayName(SIGDN_FILESYSPATH, &path) : got;
  if (FAILED(named) || !path) {
    say_failure("the chosen file has no path", FAILED(named) ? named : E_POINTER);
    return std::nullopt;
  }
  std::wstring result = path;
  CoTaskMemFree(path);
  return result;
}

}  // namespace vellmoor::win32
