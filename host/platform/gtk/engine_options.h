// Carries out a window's web-engine arguments (see config/runtime_arguments.h) with the
// settings WebKitGTK has for them.
#pragma once

#include <webkit2/webkit2.h>

#include "config/runtime_arguments.h"
#include "config/window_config.h"

namespace vellmoor::gtk {

// The policies the web view must be constructed with (autoplay); a new reference.
WebKitWebsitePolicies* website_policies_for(const EngineOptions& options);

// Applies the rest to a new web view: its features and media gesture setting, and the proxy
// of its profile. Arguments with no counterpart here are named on stderr, with the window's
// label.
void apply_engine_options(WebKitWebView* view, const WindowConfig& config,
                          const EngineOptions& options);

}  // namespace vellmoor::gtk
