// Bridge calls from a page. The relay posts each call through window.chrome.webview; a page's
// own script can post there too, so a call is judged by the document the engine names as its
// sender, never by what the message says.
#pragma once

#include <functional>
#include <string>

#include "bridge/bridge.h"
#include "platform/win32/webview2_support.h"

namespace vellmoor::win32 {

// Puts a script into the page of the web view that posted, from any thread; the shell hops to
// the loop thread and drops it when the view has gone.
using RunPageScript = std::function<void(std::string script)>;

// Reads the message and hands the call to the bridge as coming from the window `label`. A
// message that is not text, or not a call, is dropped (with a line on stderr for the latter).
void on_web_message(ICoreWebView2WebMessageReceivedEventArgs* args, const std::string& label,
                    Bridge& bridge, const RunPageScript& run_script);

}  // namespace vellmoor::win32
