// What the web engine's own context menu may offer in each kind of window. The launcher window
// is an application's window, not a browser's: it shows a menu only over text the player has
// selected, and then only Copy. A web page's window keeps the engine's menu without the items
// that open a new window, save a download or open the inspector. A page's own "contextmenu"
// handling is the page's: this rule only trims the engine's menu when the page leaves it be.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "windows/window_kind.h"

namespace vellmoor {

// The engine's stock items, one for each of its actions, with Separator for a dividing line and
// Unknown for any action the engine adds later.
enum class MenuAction {
  Separator,
  NoAction,  // an item without an action, a submenu's title
  OpenLink,
  OpenLinkInNewWindow,
  DownloadLinkToDisk,
  CopyLinkToClipboard,
  OpenImageInNewWindow,
  DownloadImageToDisk,
  CopyImageToClipboard,
  CopyImageUrlToClipboard,
  OpenFrameInNewWindow,
  GoBack,
  GoForward,
  Stop,
  Reload,
  Copy,
  Cut,
  Paste,
  Delete,
  SelectAll,
  InputMethods,
  Unicode,
  SpellingGuess,
  NoGuessesFound,
  IgnoreSpelling,
  LearnSpelling,
  IgnoreGrammar,
  FontMenu,
  Bold,
  Italic,
  Underline,
  Outline,
  InspectElement,
  OpenVideoInNewWindow,
  OpenAudioInNewWindow,
  CopyVideoLinkToClipboard,
  CopyAudioLinkToClipboard,
  ToggleMediaControls,
  ToggleMediaLoop,
  EnterVideoFullscreen,
  MediaPlay,
  MediaPause,
  MediaMute,
  DownloadVideoToDisk,
  DownloadAudioToDisk,
  InsertEmoji,
  PasteAsPlainText,
  Custom,  // an item the host itself added; it adds none
  Unknown,
};

// Whether the window keeps one item. `over_selection`: the menu was asked for over text the
// player has selected.
bool keeps_menu_item(WindowKind window, MenuAction action, bool over_selection);

// The positions of the items of `menu` the window shows, in order: the items it keeps, and
// between two of them any separator that had kept items on both sides (one for a run). An empty
// answer means no menu at all.
std::vector<std::size_t> shown_menu_items(WindowKind window, std::span<const MenuAction> menu,
                                          bool over_selection);

}  // namespace vellmoor
