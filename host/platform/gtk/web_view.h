// The web engine's side of a window: one web view with its settings, page scripts and the
// channel on which its pages send bridge calls.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <string>

#include "config/window_config.h"

namespace vellmoor::gtk {

struct PageWiring {
  std::string scripts;        // run at document start in the top frame of every page
  std::string world_scripts;  // the same, in the script world `world_name`
  std::string world_name;
  std::string channel_name;  // window.webkit.messageHandlers.<name>, in that world only
  // Called on the main thread with each text posted on the channel.
  std::function<void(WebKitWebView*, std::string message)> on_message;
};

WebKitWebView* make_web_view(const WindowConfig& config, const std::string& window_origin,
                             const PageWiring& wiring);

// Runs a script in the page's own world; nothing happens if the view is gone.
void run_page_script(WebKitWebView* view, const std::string& script);

}  // namespace vellmoor::gtk
