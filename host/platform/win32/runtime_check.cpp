/*
 * Counts the runtime as present only when the loader reports a version string; a missing loader, a
 * failed call and a null string all mean absent. The start-up check shows the dialog before it
 * returns its error.
 */
#include "platform/win32/runtime_check.h"

#include <windows.h>

#include <objbase.h>

#include <string>

#include "platform/win32/missing_runtime_dialog.h"
#include "platform/win32/webview2_loader.h"

namespace vellmoor::win32 {

namespace {

constexpr const char* kRuntimeMissing =
    "Could not find the webview runtime, make sure it is installed";

}  // namespace

bool web_runtime_present() {
  const WebView2Loader* loader = webview2_loader();
  if (!loader) return false;
  LPWSTR version = nullptr;
  // nullptr: the installed runtimes, not one shipped in a folder of the launcher's own.
  const HRESULT result = loader->browser_version(nullptr, &version);
  const bool present = SUCCEEDED(result) && version != nullptr;
  // The string is the caller's to free; null, after a failure, is accepted.
  CoTaskMemFree(version);
  return present;
}

Status check_web_runtime() {
  if (web_runtime_present()) return ok_status();
  show_missing_runtime_dialog();
  return Error{std::string("runtime error: ") + kRuntimeMissing};
}

}  // namespace vellmoor::win32
