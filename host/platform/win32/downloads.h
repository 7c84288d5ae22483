// Downloads, by the core's rule (policy/download_policy.h): a file the game's page made itself,
// during the player's click or key or with no navigation before it, is saved only where the player
// chooses in the save dialog; a followed web link's download goes to the default browser; anything
// else is cancelled before the engine writes a byte.
#pragma once

#include <memory>

#include "platform/win32/open_in_browser.h"
#include "platform/win32/save_question.h"
#include "platform/win32/webview2_support.h"
#include "policy/navigation_trail.h"
#include "windows/window_kind.h"

namespace vellmoor::win32 {

// What a window's downloads are judged by, and how the player is asked.
struct DownloadWindow {
  WindowKind kind;
  // What set off the view's last navigations: a download takes its own record, once.
  NavigationTrail& navigations;
  // A save dialog of this window waits for the player; shared with the question, which may
  // outlive the window.
  std::shared_ptr<bool> asking;
  AskWhereToSave ask_where_to_save;
  OpenInBrowser open_in_browser;
};

// A download the player may save keeps the event's deferral until the question is answered: then
// the engine writes to the chosen path, without its own download bar, or cancels.
HRESULT on_download_starting(ICoreWebView2DownloadStartingEventArgs* args, DownloadWindow& window);

}  // namespace vellmoor::win32
