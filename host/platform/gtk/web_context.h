// The web engine's side of the shell: browsing profiles and the asset scheme.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

#include "config/window_config.h"
#include "windows/window_kind.h"

namespace vellmoor {
struct AssetTable;
class WorkerPool;
}  // namespace vellmoor

namespace vellmoor::gtk {

// Serves the asset origin from the table on the worker pool; set once before any web view.
void init_web_contexts(const AssetTable& assets, WorkerPool& pool);

// The web context whose profile the window's record asks for: the shared persistent profile in
// the user's data folder unless the record names its own folder or a private profile.
WebKitWebContext* web_context_for(const WindowConfig& config);

// The kind of window the view belongs to: only the launcher window's own page is served the
// launcher's files (policy/asset_access.h).
void set_window_kind(WebKitWebView* view, WindowKind kind);

// Every response a web view gets from the asset origin carries its window origin.
void set_window_origin(WebKitWebView* view, const std::string& origin);

}  // namespace vellmoor::gtk
