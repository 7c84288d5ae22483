// The WebView2 loader library, loaded at run time from the executable's own folder.
#pragma once

#include "platform/win32/webview2_support.h"

namespace vellmoor::win32 {

// The loader's two entry points that the launcher uses, with the SDK's own signatures.
struct WebView2Loader {
  decltype(&GetAvailableCoreWebView2BrowserVersionString) browser_version;
  decltype(&CreateCoreWebView2EnvironmentWithOptions) create_environment;
};

// Loads WebView2Loader.dll from beside the executable (never from the search path) on the first
// call; the answer is kept for the rest of the run. nullptr when the library or either entry
// point is missing.
const WebView2Loader* webview2_loader();

}  // namespace vellmoor::win32
