// What a window's web view may navigate to. The launcher window only ever holds documents of the
// asset origin, so no other document can be the page that the bridge grants calls to; every
// other window is a web page like any browser tab's. The engine does not say which frame a
// navigation is for, and the launcher page has no frames, so the rule holds for all of them.
#pragma once

#include <string_view>

#include "windows/window_kind.h"

namespace vellmoor {

enum class NavigationCause {
  LinkActivated,  // the player followed a link (a click or key on it)
  Other,          // anything a page or the host started: scripts, forms, redirects, reloads
};

struct NavigationRequest {
  WindowKind window;
  NavigationCause cause;
  std::string_view url;
};

enum class NavigationVerdict {
  Allow,
  Refuse,
  OpenInBrowser,  // refuse, and hand the address to the default browser
};

NavigationVerdict decide_navigation(const NavigationRequest& request);

}  // namespace vellmoor
