/*
 * Chooses a verdict by the kind of window: the launcher's is held to local pages, while the others
 * show what the engine can show and pass some followed links to the system. The order of the tests
 * matters, since the first that matches decides.
 */
#include "policy/navigation_policy.h"

#include "base/url_scheme.h"
#include "config/asset_origin.h"
#include "policy/browser_handoff.h"
#include "policy/external_url.h"
#include "policy/new_window_policy.h"
#include "policy/page_origin.h"
#include "policy/shown_schemes.h"

namespace vellmoor {

namespace {

NavigationVerdict launcher_window(const NavigationRequest& request) {
  if (classify_page_url(request.url) == PageOrigin::Local) return NavigationVerdict::Allow;
  if (request.cause != NavigationCause::Other && opens_in_browser(request.url))
    return NavigationVerdict::OpenInBrowser;
  return NavigationVerdict::Refuse;
}

NavigationVerdict web_page_window(const NavigationRequest& request) {
  // Comes before engine_shows, so that an address of the launcher is dropped whether or not the
  // engine could show it.
  if (names_the_launcher(request.url)) return NavigationVerdict::Drop;
  // Settled before engine_shows, or a link meant for a new window would load in this one whenever
  // the engine can show it.
  if (request.cause == NavigationCause::LinkToNewWindow)
    return decide_new_window(request.url, true) == NewWindowVerdict::OpenOutside
               ? NavigationVerdict::OpenInBrowser
               : NavigationVerdict::Drop;
  if (engine_shows(request.url)) return NavigationVerdict::Allow;
  if (request.cause == NavigationCause::LinkActivated && check_external_url(request.url).ok())
    return NavigationVerdict::OpenInBrowser;
  return NavigationVerdict::Drop;
}

}  // namespace

NavigationVerdict decide_navigation(const NavigationRequest& request) {
  return request.window == WindowKind::Main ? launcher_window(request) : web_page_window(request);
}

}  // namespace vellmoor
