// Bridge calls from a page. The relay posts each call through window.chrome.webview; a page's
// own script can post there too, so a call is judged by the document the engine names as its
// sender, never by what the message says.
#pragma once

#include <functional>
#include <string>

#include "bridge/bridge.h"
#include "platform/win32/webview2_support.h"

namespace vellmoor::win32 {

// Puts an answer into the page of the web view that posted, from any thread; the shell hops to
// the loop thread and drops it when the view has gone. Should the page not take the answer, it
// is given `if_lost` instead, which settles the call with an error.
using RunPageScript = std::function<void(std::string answer, std::string if_lost)>;

// What the page's call is rejected with when its answer could not be put into the page.
inline constexpr const char* kLostAnswer = "the host's answer could not reach the page";

// Reads the message and hands the call to the bridge as coming from the window `label`, whose
// top-level document is `shown_url`. A message that is not text, or not a call, or not from that
// document, is dropped (with a line on stderr for the latter two).
void on_web_message(ICoreWebView2WebMessageReceivedEventArgs* args, const std::string& label,
                    const std::string& shown_url, Bridge& bridge, const RunPageScript& run_script);

}  // namespace vellmoor::win32
