// What a page's navigations, downloads and permission requests may lead to: the launcher window
// only ever shows the asset origin, only the player's own link or download of a web address in
// the scope of open_external ever reaches the browser, and the only permission any window
// grants is the game window's pointer lock.
//
// Input: a first byte whose bits choose the window (the launcher's, the game's or another),
// whether the player followed a link and whether a download answers one; the rest is the
// address, and also the name a page gives its permission query.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "policy/browser_handoff.h"
#include "policy/download_policy.h"
#include "policy/navigation_policy.h"
#include "policy/page_origin.h"
#include "policy/permission_policy.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vellmoor;
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  const std::string_view url(reinterpret_cast<const char*>(data) + 1, size - 1);
  constexpr WindowKind kWindows[] = {WindowKind::Main, WindowKind::Game, WindowKind::Other,
                                     WindowKind::Game};
  const WindowKind window = kWindows[choice & 3];
  const NavigationCause cause =
      (choice & 4) ? NavigationCause::LinkActivated : NavigationCause::Other;
  const bool player_asked = (choice & 8) != 0;

  const NavigationVerdict verdict = decide_navigation({window, cause, url});
  if (window != WindowKind::Main) {
    fuzz::require(verdict == NavigationVerdict::Allow, "other windows browse freely");
  } else {
    const bool local = classify_page_url(url) == PageOrigin::Local;
    fuzz::require((verdict == NavigationVerdict::Allow) == local,
                  "the launcher window holds the asset origin and nothing else");
    if (verdict == NavigationVerdict::OpenInBrowser)
      fuzz::require(cause == NavigationCause::LinkActivated && opens_in_browser(url),
                    "only a followed web link in scope goes to the browser");
    if (!local && cause == NavigationCause::LinkActivated && opens_in_browser(url))
      fuzz::require(verdict == NavigationVerdict::OpenInBrowser,
                    "a followed web link out of the launcher reaches the browser");
  }

  const DownloadVerdict download = decide_download(url, player_asked);
  fuzz::require((download == DownloadVerdict::CancelAndOpenInBrowser) ==
                    (player_asked && opens_in_browser(url)),
                "only the player's own web download reaches the browser");

  const PermissionAnswer permission = decide_permission(window, permission_kind_for_name(url));
  fuzz::require((permission == PermissionAnswer::Grant) ==
                    (window == WindowKind::Game && url == "pointer-lock"),
                "the game window's pointer lock is the one permission granted");
  return 0;
}
