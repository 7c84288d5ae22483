// A page's requests for a new window: a link with the target "_blank", window.open. The host
// never makes a web view for one; the core's new-window rule says whether the address goes to
// the system instead.
#pragma once

#include <webkit2/webkit2.h>

#include "platform/gtk/page_guard.h"

namespace vellmoor::gtk {

// Call once for each web view, before it loads anything.
void answer_new_window_requests(WebKitWebView* view, OpenInBrowser open_outside);

}  // namespace vellmoor::gtk
