// Whether the web engine can start, checked before the first web view is made.
#pragma once

#include "base/result.h"

namespace vellmoor::gtk {

// When WebKitGTK's helper programs are missing, tells the player in a dialog (with a link to
// where the runtime comes from) and fails with the text that start-up reports.
Status check_web_runtime();

}  // namespace vellmoor::gtk
