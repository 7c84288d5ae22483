// Whether the WebView2 runtime can start, checked before the first web view is made.
#pragma once

#include "base/result.h"

namespace vellmoor::win32 {

// True when the loader beside the executable finds an installed WebView2 runtime.
bool web_runtime_present();

// When the runtime is missing, tells the player in a dialog (with a link to where the runtime
// comes from) and fails with the text that start-up reports.
Status check_web_runtime();

}  // namespace vellmoor::win32
