// The engine's reason for a page that could not be loaded, in the window rules' terms
// (windows/load_failure.h).
#pragma once

#include <glib.h>

#include "windows/load_failure.h"

namespace vellmoor::gtk {

// `error` as WebKitWebView's load-failed gives it: the engine's own domains, or the network
// library's (GIO, its resolver and TLS, libsoup) passed through.
LoadFailure load_failure_of(const GError* error);

}  // namespace vellmoor::gtk
