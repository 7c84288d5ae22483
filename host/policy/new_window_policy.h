// A page's request for a new window: a click on a link with the target "_blank", or window.open.
// The host never makes a web view for one. The address of a request the player started goes to
// the system under the rule of open_external (check_external_url): a web address to the default
// browser, "mailto:" and "tel:" to the mail and telephone programs. Any other request opens
// nothing. The same in every window: it is the host's own decision, no bridge call, so no
// window's grants play a part.
#pragma once

#include <string_view>

namespace vellmoor {

enum class NewWindowVerdict {
  Drop,         // nothing opens; the page's window.open gets null
  OpenOutside,  // nothing opens in the launcher; the address goes to the system's handler
};

// `player_gesture`: the request comes from the player's own click or key, not from a script on
// its own.
NewWindowVerdict decide_new_window(std::string_view url, bool player_gesture);

}  // namespace vellmoor
