// What a page's navigations, new windows, context menus, downloads and permission requests may
// lead to: the launcher window only ever shows the asset origin, and no other window ever holds
// a page of it or takes an address the engine cannot show; only the player's own link, new
// window or download of an address that open_external would launch ever reaches the system; only
// a Blob or data: download in the game window, during the player's gesture or with no navigation
// before it, is saved, one at a time, and never one that answers a page's own navigation; no menu
// offers a new window, a download or the inspector, nor the launcher's anything but Copy over a
// selection; and the only permission any window grants is the game window's pointer lock.
//
// Input: a first byte whose bits choose the window (the launcher's, the game's or another),
// whether the player followed a link and whether as a new tab, whether a download answers one
// or, when neither, whether it came with no navigation before it, and whether a menu is over a
// selection (for a download: whether a save dialog is open); the rest is the address, and also
// the name a page gives its permission query and, a byte for an item, the engine's context menu.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <vector>

#include "fuzz_check.h"
#include "policy/browser_handoff.h"
#include "policy/context_menu_policy.h"
#include "policy/download_policy.h"
#include "policy/external_url.h"
#include "policy/navigation_policy.h"
#include "policy/new_window_policy.h"
#include "policy/page_origin.h"
#include "policy/permission_policy.h"
#include "policy/shown_schemes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vellmoor;
  if (size == 0) return 0;
  const std::uint8_t choice = data[0];
  const std::string_view url(reinterpret_cast<const char*>(data) + 1, size - 1);
  constexpr WindowKind kWindows[] = {WindowKind::Main, WindowKind::Game, WindowKind::Other,
                                     WindowKind::Game};
  const WindowKind window = kWindows[choice & 3];
  const NavigationCause cause = !(choice & 4)   ? NavigationCause::Other
                                : (choice & 32) ? NavigationCause::LinkToNewWindow
                                                : NavigationCause::LinkActivated;
  const bool followed = cause != NavigationCause::Other;
  const bool player_asked = (choice & 8) != 0;
  const bool over_selection = (choice & 16) != 0;
  const bool launchable = check_external_url(url).ok();

  const NavigationVerdict verdict = decide_navigation({window, cause, url});
  if (window != WindowKind::Main) {
    const bool shown = engine_shows(url);
    fuzz::require(verdict != NavigationVerdict::Refuse, "a web page's refusals are named");
    if (verdict == NavigationVerdict::Allow)
      fuzz::require(shown, "a web page's window takes only what the engine shows");
    if (classify_page_url(url) == PageOrigin::Local)
      fuzz::require(verdict == NavigationVerdict::Drop,
                    "a web page's window never holds the launcher's page");
    if (cause == NavigationCause::LinkToNewWindow) {
      fuzz::require(verdict != NavigationVerdict::Allow, "a new-tab click leaves the page be");
      fuzz::require((verdict == NavigationVerdict::OpenInBrowser) ==
                        (decide_new_window(url, true) == NewWindowVerdict::OpenOutside),
                    "a new-tab click goes out as the player's new window would");
    } else {
      if (verdict == NavigationVerdict::OpenInBrowser)
        fuzz::require(cause == NavigationCause::LinkActivated && launchable && !shown,
                      "only the player's link the engine cannot show goes to the system");
      if (!shown && cause == NavigationCause::LinkActivated && launchable)
        fuzz::require(verdict == NavigationVerdict::OpenInBrowser,
                      "the player's mailto: or tel: link reaches the system");
    }
  } else {
    const bool local = classify_page_url(url) == PageOrigin::Local;
    fuzz::require((verdict == NavigationVerdict::Allow) == local,
                  "the launcher window holds the asset origin and nothing else");
    if (verdict == NavigationVerdict::OpenInBrowser)
      fuzz::require(followed && opens_in_browser(url),
                    "only a followed web link in scope goes to the browser");
    if (!local && followed && opens_in_browser(url))
      fuzz::require(verdict == NavigationVerdict::OpenInBrowser,
                    "a followed web link out of the launcher reaches the browser");
  }

  fuzz::require((decide_new_window(url, followed) == NewWindowVerdict::OpenOutside) ==
                    (followed && launchable),
                "only the player's own new window, of an address open_external takes, opens");

  std::vector<MenuAction> menu;
  for (unsigned char byte : url)
    menu.push_back(static_cast<MenuAction>(byte % (static_cast<int>(MenuAction::Unknown) + 1)));
  const std::vector<std::size_t> shown_items = shown_menu_items(window, menu, over_selection);
  for (std::size_t i = 0; i < shown_items.size(); ++i) {
    const MenuAction item = menu.at(shown_items[i]);
    fuzz::require(i == 0 || shown_items[i] > shown_items[i - 1], "items keep their order");
    if (item != MenuAction::Separator) {
      fuzz::require(keeps_menu_item(window, item, over_selection), "only kept items show");
      continue;
    }
    fuzz::require(i > 0 && i + 1 < shown_items.size() &&
                      menu[shown_items[i - 1]] != MenuAction::Separator &&
                      menu[shown_items[i + 1]] != MenuAction::Separator,
                  "a line only between two items");
  }
  for (std::size_t at = 0; at < menu.size(); ++at) {
    if (menu[at] == MenuAction::Separator || !keeps_menu_item(window, menu[at], over_selection))
      continue;
    fuzz::require(std::find(shown_items.begin(), shown_items.end(), at) != shown_items.end(),
                  "every kept item shows");
  }
  constexpr MenuAction kNever[] = {MenuAction::OpenLinkInNewWindow,
                                   MenuAction::DownloadLinkToDisk,
                                   MenuAction::OpenImageInNewWindow,
                                   MenuAction::DownloadImageToDisk,
                                   MenuAction::OpenFrameInNewWindow,
                                   MenuAction::InspectElement,
                                   MenuAction::OpenVideoInNewWindow,
                                   MenuAction::OpenAudioInNewWindow,
                                   MenuAction::DownloadVideoToDisk,
                                   MenuAction::DownloadAudioToDisk,
                                   MenuAction::Unknown};
  for (std::size_t at : shown_items) {
    for (MenuAction never : kNever)
      fuzz::require(menu[at] != never, "no menu opens a window, downloads or inspects");
    if (window == WindowKind::Main)
      fuzz::require(menu[at] == MenuAction::Copy && over_selection,
                    "the launcher's menu is Copy over a selection");
  }

  const DownloadTrigger trigger = player_asked    ? DownloadTrigger::FollowedLink
                                  : followed      ? DownloadTrigger::PlayerGesture
                                  : (choice & 64) ? DownloadTrigger::NoNavigation
                                                  : DownloadTrigger::Script;
  const bool asking = over_selection;
  const DownloadVerdict download = decide_download({window, trigger, url, asking});
  fuzz::require(
      (download == DownloadVerdict::OpenInBrowser) == (player_asked && opens_in_browser(url)),
      "only the player's own web download reaches the browser");
  auto scheme_is = [url](std::string_view scheme) {
    if (url.size() <= scheme.size() || url[scheme.size()] != ':') return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
      if ((url[i] | 0x20) != scheme[i]) return false;
    return true;
  };
  const bool made_by_the_page = scheme_is("blob") || scheme_is("data");
  fuzz::require((download == DownloadVerdict::AskWhereToSave) ==
                    (window == WindowKind::Game && trigger != DownloadTrigger::Script && !asking &&
                     made_by_the_page),
                "only the game's own file, on the player's gesture, one at a time, is saved");
  if (trigger == DownloadTrigger::Script)
    fuzz::require(download == DownloadVerdict::Refuse,
                  "nothing that answers a page's own navigation is saved or handed on");

  const PermissionAnswer permission = decide_permission(window, permission_kind_for_name(url));
  fuzz::require((permission == PermissionAnswer::Grant) ==
                    (window == WindowKind::Game && url == "pointer-lock"),
                "the game window's pointer lock is the one permission granted");
  return 0;
}
