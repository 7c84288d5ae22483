// What a window's web view may navigate to. The launcher window only ever holds documents of the
// asset origin, so no other document can be the page that the bridge grants calls to. Every
// other window is a web page like any browser tab's, with two differences: it never holds a
// document of the asset scheme, so no page there reads the launcher's files, and it never takes
// an address the engine cannot show ("steam:", "mailto:"): the player's own link to one goes to
// the system under the rule of open_external, anything else is dropped, and the page stays as it
// was. The engine does not say which frame a navigation is for, and the launcher page has no
// frames, so the rules hold for all of them.
#pragma once

#include <string_view>

#include "windows/window_kind.h"

namespace vellmoor {

enum class NavigationCause {
  LinkActivated,  // the player followed a link (a click or key on it)
  // The player followed a link the way that asks a browser for a new tab: with the middle
  // button, or with Ctrl or Shift held. A web page's window treats it as a new-window request.
  LinkToNewWindow,
  Other,  // anything a page or the host started: scripts, forms, redirects, reloads
};

struct NavigationRequest {
  WindowKind window;
  NavigationCause cause;
  std::string_view url;
};

enum class NavigationVerdict {
  Allow,
  Refuse,
  // Refuse, and hand the address to the system's handler for it: the default browser for a web
  // address, the mail or telephone program for "mailto:" and "tel:".
  OpenInBrowser,
  Drop,  // refuse, and name the address on stderr: no window of the launcher shows it
};

NavigationVerdict decide_navigation(const NavigationRequest& request);

}  // namespace vellmoor
