/*
 * Turns the engine's menu items into the core's MenuAction values, lets shown_menu_items pick the
 * positions to keep, and removes the rest before the menu appears. The items, their actions and
 * the returned positions share one numbering, that of the menu as offered, and both the log and
 * the removal rely on it. The window's kind travels inside the signal's data pointer, so the
 * handler keeps no state between menus.
 */
#include "platform/gtk/context_menu.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "policy/context_menu_policy.h"

namespace vellmoor::gtk {

namespace {

constexpr const char* kLogDomain = "vellmoor-menu";

// Searched by the engine's value, the first of each pair. A stock action without a row reaches the
// core as MenuAction::Unknown, so the core can tell an action apart only once it has a row here.
constexpr std::pair<WebKitContextMenuAction, MenuAction> kActions[] = {
    {WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION, MenuAction::NoAction},
    {WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK, MenuAction::OpenLink},
    {WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW, MenuAction::OpenLinkInNewWindow},
    {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK, MenuAction::DownloadLinkToDisk},
    {WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD, MenuAction::CopyLinkToClipboard},
    {WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW, MenuAction::OpenImageInNewWindow},
    {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK, MenuAction::DownloadImageToDisk},
    {WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_TO_CLIPBOARD, MenuAction::CopyImageToClipboard},
    {WEBKIT_CONTEXT_MENU_ACTION_COPY_IMAGE_URL_TO_CLIPBOARD, MenuAction::CopyImageUrlToClipboard},
    {WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW, MenuAction::OpenFrameInNewWindow},
    {WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, MenuAction::GoBack},
    {WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD, MenuAction::GoForward},
    {WEBKIT_CONTEXT_MENU_ACTION_STOP, MenuAction::Stop},
    {WEBKIT_CONTEXT_MENU_ACTION_RELOAD, MenuAction::Reload},
    {WEBKIT_CONTEXT_MENU_ACTION_COPY, MenuAction::Copy},
    {WEBKIT_CONTEXT_MENU_ACTION_CUT, MenuAction::Cut},
    {WEBKIT_CONTEXT_MENU_ACTION_PASTE, MenuAction::Paste},
    {WEBKIT_CONTEXT_MENU_ACTION_DELETE, MenuAction::Delete},
    {WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL, MenuAction::SelectAll},
    {WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS, MenuAction::InputMethods},
    {WEBKIT_CONTEXT_MENU_ACTION_UNICODE, MenuAction::Unicode},
    {WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS, MenuAction::SpellingGuess},
    {WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND, MenuAction::NoGuessesFound},
    {WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING, MenuAction::IgnoreSpelling},
    {WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING, MenuAction::LearnSpelling},
    {WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR, MenuAction::IgnoreGrammar},
    {WEBKIT_CONTEXT_MENU_ACTION_FONT_MENU, MenuAction::FontMenu},
    {WEBKIT_CONTEXT_MENU_ACTION_BOLD, MenuAction::Bold},
    {WEBKIT_CONTEXT_MENU_ACTION_ITALIC, MenuAction::Italic},
    {WEBKIT_CONTEXT_MENU_ACTION_UNDERLINE, MenuAction::Underline},
    {WEBKIT_CONTEXT_MENU_ACTION_OUTLINE, MenuAction::Outline},
    {WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT, MenuAction::InspectElement},
    {WEBKIT_CONTEXT_MENU_ACTION_OPEN_VIDEO_IN_NEW_WINDOW, MenuAction::OpenVideoInNewWindow},
    {WEBKIT_CONTEXT_MENU_ACTION_OPEN_AUDIO_IN_NEW_WINDOW, MenuAction::OpenAudioInNewWindow},
    {WEBKIT_CONTEXT_MENU_ACTION_COPY_VIDEO_LINK_TO_CLIPBOARD, MenuAction::CopyVideoLinkToClipboard},
    {WEBKIT_CONTEXT_MENU_ACTION_COPY_AUDIO_LINK_TO_CLIPBOARD, MenuAction::CopyAudioLinkToClipboard},
    {WEBKIT_CONTEXT_MENU_ACTION_TOGGLE_MEDIA_CONTROLS, MenuAction::ToggleMediaControls},
    {WEBKIT_CONTEXT_MENU_ACTION_TOGGLE_MEDIA_LOOP, MenuAction::ToggleMediaLoop},
    {WEBKIT_CONTEXT_MENU_ACTION_ENTER_VIDEO_FULLSCREEN, MenuAction::EnterVideoFullscreen},
    {WEBKIT_CONTEXT_MENU_ACTION_MEDIA_PLAY, MenuAction::MediaPlay},
    {WEBKIT_CONTEXT_MENU_ACTION_MEDIA_PAUSE, MenuAction::MediaPause},
    {WEBKIT_CONTEXT_MENU_ACTION_MEDIA_MUTE, MenuAction::MediaMute},
    {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_VIDEO_TO_DISK, MenuAction::DownloadVideoToDisk},
    {WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_AUDIO_TO_DISK, MenuAction::DownloadAudioToDisk},
    {WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI, MenuAction::InsertEmoji},
    {WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT, MenuAction::PasteAsPlainText},
    {WEBKIT_CONTEXT_MENU_ACTION_CUSTOM, MenuAction::Custom},
};

MenuAction action_of(WebKitContextMenuItem* item) {
  // Asked before the table: WebKitGTK gives a separator the stock action NO_ACTION, which would
  // otherwise come out as MenuAction::NoAction.
  if (webkit_context_menu_item_is_separator(item)) return MenuAction::Separator;
  const WebKitContextMenuAction stock = webkit_context_menu_item_get_stock_action(item);
  auto found =
      std::ranges::find(kActions, stock, &std::pair<WebKitContextMenuAction, MenuAction>::first);
  return found == std::end(kActions) ? MenuAction::Unknown : found->second;
}

// "open-link copy-link-to-clipboard | inspect-element", by the engine's own names.
std::string describe(const std::vector<WebKitContextMenuItem*>& items) {
  // The reference keeps the enum's names loaded while value_nick is read; text holds copies by the
  // time it is released.
  auto* names = static_cast<GEnumClass*>(g_type_class_ref(WEBKIT_TYPE_CONTEXT_MENU_ACTION));
  std::string text;
  for (WebKitContextMenuItem* item : items) {
    if (!text.empty()) text += ' ';
    if (webkit_context_menu_item_is_separator(item)) {
      text += '|';
      continue;
    }
    // Null when the enum has no entry for the number, hence the fallback word.
    GEnumValue* value = g_enum_get_value(names, webkit_context_menu_item_get_stock_action(item));
    text += value ? value->value_nick : "unknown";
  }
  g_type_class_unref(names);
  return text.empty() ? "(none)" : text;
}

// Runs before the engine shows its menu. TRUE stops the menu from appearing, FALSE lets the engine
// show what is left in it. With five items offered and positions 0 and 3 chosen, those at 1, 2 and
// 4 are removed.
gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*,
                         WebKitHitTestResult* hit, gpointer data) {
  const auto kind = static_cast<WindowKind>(GPOINTER_TO_INT(data));
  // Copied out first, because removing from the menu changes the engine's own list, while the
  // positions in shown must go on meaning the menu as offered. The list belongs to the menu and is
  // not freed here.
  std::vector<WebKitContextMenuItem*> items;
  for (GList* at = webkit_context_menu_get_items(menu); at; at = at->next)
    items.push_back(WEBKIT_CONTEXT_MENU_ITEM(at->data));
  std::vector<MenuAction> actions;
  for (WebKitContextMenuItem* item : items) actions.push_back(action_of(item));

  // One action is passed for each item, in the same order, so a returned position can index items
  // directly. Nothing checks the range: each position must be below items.size().
  const std::vector<std::size_t> shown =
      shown_menu_items(kind, actions, webkit_hit_test_result_context_is_selection(hit));
  std::vector<WebKitContextMenuItem*> kept;
  for (std::size_t at : shown) kept.push_back(items[at]);
  // Comes before the removal, since describe reads the items and a removed one may no longer
  // exist.
  g_log(kLogDomain, G_LOG_LEVEL_DEBUG, "offered: %s; shown: %s", describe(items).c_str(),
        describe(kept).c_str());
  if (kept.empty()) return TRUE;  // no menu at all

  // Walks the copied vector, not the menu, so no position shifts as items go. An item's pointer is
  // not used again once it has been removed, as the menu may have held the last reference.
  for (std::size_t at = 0; at < items.size(); ++at)
    if (std::ranges::find(shown, at) == shown.end()) webkit_context_menu_remove(menu, items[at]);
  return FALSE;
}

}  // namespace

// The kind is stored as a number in the pointer itself and read back with GPOINTER_TO_INT, so
// there is nothing to free. It is fixed when the signal is connected.
void trim_context_menus(WebKitWebView* view, WindowKind kind) {
  g_signal_connect(view, "context-menu", G_CALLBACK(on_context_menu),
                   GINT_TO_POINTER(static_cast<int>(kind)));
}

}  // namespace vellmoor::gtk
