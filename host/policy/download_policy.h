// Downloads. The web view writes a file only where the player chose in the system's save
// dialog, and only a file the game's page made itself (a Blob or a data: address, as a game's
// "export save" button makes) in the game window, during the player's own click or key or, when
// the engine gave no navigation to say what set the download off, on the player's own answer in
// that dialog. A download of a web address that answers a link the player followed goes to the
// default browser, which asks the player where to save it. Anything else is refused: a download
// that answers a navigation a script started on its own, every download of the launcher window
// and of any other window, any other address, and a second save while the player is still
// answering the first.
#pragma once

#include <string_view>

#include "windows/window_kind.h"

namespace vellmoor {

// What set off the navigation a download answers.
enum class DownloadTrigger {
  // No click or key of the player: a script on its own (at load, on a timer), a frame, or the
  // host's own load.
  Script,
  // No navigation came before the download, so nothing says what set it off: an engine that
  // starts a page's link with `download` as a download alone (WebView2 does). The page may have
  // clicked it by itself; only the save dialog, one at a time, stands between it and the disk,
  // and the player's Save there is the consent.
  NoNavigation,
  // A navigation during the player's own click or key that was not a followed link.
  PlayerGesture,
  // The player followed a link: a click or key on it, or the page's own click on one while it
  // handles the player's click or key.
  FollowedLink,
};

struct DownloadRequest {
  WindowKind window;
  DownloadTrigger trigger;
  std::string_view url;
  bool asking = false;  // a save dialog of the same window is still waiting for the player
};

enum class DownloadVerdict {
  Refuse,          // cancelled before anything is written, and named on stderr
  OpenInBrowser,   // cancelled; the address goes to the default browser
  AskWhereToSave,  // the system's save dialog asks the player; written only where they choose
};

DownloadVerdict decide_download(const DownloadRequest& request);

}  // namespace vellmoor
