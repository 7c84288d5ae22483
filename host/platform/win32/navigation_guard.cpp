#include "platform/win32/navigation_guard.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/win32/wide_text.h"
#include "policy/navigation_policy.h"

namespace vellmoor::win32 {

HRESULT on_navigation_starting(WindowKind window, ICoreWebView2NavigationStartingEventArgs* args,
                               NavigationTrail& navigations, const OpenInBrowser& open_in_browser,
                               HostNavigations* own) {
  LPWSTR uri = nullptr;
  BOOL user = FALSE;
  // What cannot be read cannot be judged: it does not start.
  if (FAILED(args->get_Uri(&uri)) || FAILED(args->get_IsUserInitiated(&user)))
    return args->put_Cancel(TRUE);
  const std::string url = take_string(uri);
  // The engine counts the host's own Navigate as user initiated: only what the host did not
  // start can be the player's.
  UINT64 id = 0;
  const bool hosts =
      own && own->claim(SUCCEEDED(args->get_NavigationId(&id)) ? std::optional<std::uint64_t>(id)
                                                               : std::nullopt,
                        url);
  const bool players = user && !hosts;
  // The engine says only whether the player started the navigation, not how: one the player
  // started counts as a link followed in place (an export's link clicked during the player's
  // click, or a web link, which a download of goes to the browser).
  navigations.remember(url, players ? DownloadTrigger::FollowedLink : DownloadTrigger::Script);
  const auto cause = players ? NavigationCause::LinkActivated : NavigationCause::Other;
  const NavigationVerdict verdict = decide_navigation({window, cause, url});
  if (verdict == NavigationVerdict::Allow) return S_OK;
  const HRESULT cancelled = args->put_Cancel(TRUE);
  if (verdict == NavigationVerdict::OpenInBrowser) open_in_browser(url);
  if (verdict == NavigationVerdict::Drop)
    std::fprintf(stderr, "a navigation was refused: no window of the launcher shows %.200s\n",
                 url.c_str());
  return cancelled;
}

}  // namespace vellmoor::win32
