// Answers the permission requests of a window's pages from the core's table for its kind.
#pragma once

#include <webkit2/webkit2.h>

#include "windows/window_kind.h"

namespace vellmoor::gtk {

// Every request is answered at once, allowed or denied; none is left to the engine's default
// or to a prompt. Queries of the page's Permissions API get the same answers.
void answer_permission_requests(WebKitWebView* view, WindowKind kind);

}  // namespace vellmoor::gtk
