#include "platform/win32/webview2_loader.h"

#include <string>

namespace vellmoor::win32 {

namespace {

constexpr wchar_t kLoaderName[] = L"WebView2Loader.dll";

// The full path of the executable's folder with a trailing separator; empty if unknown.
std::wstring executable_folder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);  // truncated: try again with more room
  }
  const auto separator = path.find_last_of(L"\\/");
  if (separator == std::wstring::npos) return {};
  path.resize(separator + 1);
  return path;
}

template <class Function>
Function lookup(HMODULE module, const char* name) {
  // GetProcAddress gives a generic function pointer; the caller names the real signature.
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

const WebView2Loader* load() {
  const std::wstring folder = executable_folder();
  if (folder.empty()) return nullptr;
  // A full path with the altered search order: the library's own dependencies are looked for
  // beside it and in the system folder, never in the current folder.
  HMODULE module =
      LoadLibraryExW((folder + kLoaderName).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module) return nullptr;
  static WebView2Loader loader;
  loader.browser_version = lookup<decltype(loader.browser_version)>(
      module, "GetAvailableCoreWebView2BrowserVersionString");
  loader.create_environment = lookup<decltype(loader.create_environment)>(
      module, "CreateCoreWebView2EnvironmentWithOptions");
  if (!loader.browser_version || !loader.create_environment) {
    FreeLibrary(module);
    return nullptr;
  }
  return &loader;
}

}  // namespace

const WebView2Loader* webview2_loader() {
  static const WebView2Loader* const loader = load();
  return loader;
}

}  // namespace vellmoor::win32
