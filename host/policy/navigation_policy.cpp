#include "policy/navigation_policy.h"

#include "policy/browser_handoff.h"
#include "policy/page_origin.h"

namespace vellmoor {

NavigationVerdict decide_navigation(const NavigationRequest& request) {
  if (request.window != WindowKind::Main) return NavigationVerdict::Allow;
  if (classify_page_url(request.url) == PageOrigin::Local) return NavigationVerdict::Allow;
  if (request.cause == NavigationCause::LinkActivated && opens_in_browser(request.url))
    return NavigationVerdict::OpenInBrowser;
  return NavigationVerdict::Refuse;
}

}  // namespace vellmoor
