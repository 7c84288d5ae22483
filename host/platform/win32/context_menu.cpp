/*
 * Trims the engine's context menu in place instead of building one. Each item is mapped to a core
 * action by its kind or name, the core's shown_menu_items picks the positions to keep, and the
 * other items are removed from the engine's own collection. Marking the event handled suppresses
 * the menu, which happens when the items cannot be read or none is kept.
 */
#include "platform/win32/context_menu.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/win32/com_ptr.h"
#include "platform/win32/wide_text.h"

namespace vellmoor::win32 {

namespace {

// The engine names its items by their English labels in lower camel case.
constexpr std::pair<std::string_view, MenuAction> kActions[] = {
    {"back", MenuAction::GoBack},
    {"forward", MenuAction::GoForward},
    {"reload", MenuAction::Reload},
    {"cut", MenuAction::Cut},
    {"copy", MenuAction::Copy},
    {"paste", MenuAction::Paste},
    {"pasteAndMatchStyle", MenuAction::PasteAsPlainText},
    {"selectAll", MenuAction::SelectAll},
    {"emoji", MenuAction::InsertEmoji},
    {"openLinkInNewWindow", MenuAction::OpenLinkInNewWindow},
    {"saveLinkAs", MenuAction::DownloadLinkToDisk},
    {"copyLinkLocation", MenuAction::CopyLinkToClipboard},
    {"copyImage", MenuAction::CopyImageToClipboard},
    {"copyImageLocation", MenuAction::CopyImageUrlToClipboard},
    {"saveImageAs", MenuAction::DownloadImageToDisk},
    {"saveMediaAs", MenuAction::DownloadVideoToDisk},
    {"loop", MenuAction::ToggleMediaLoop},
    {"showAllControls", MenuAction::ToggleMediaControls},
    {"inspectElement", MenuAction::InspectElement},
    {"spellCheck", MenuAction::SpellingGuess},
    {"custom", MenuAction::Custom},
};

MenuAction action_of(ICoreWebView2ContextMenuItem* item) {
  COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND kind = COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND_COMMAND;
  // Kind is asked first, so a separator is recognised without its name. If the kind cannot be
  // read, the item is still looked up by name.
  if (SUCCEEDED(item->get_Kind(&kind)) && kind == COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND_SEPARATOR)
    return MenuAction::Separator;
  LPWSTR name = nullptr;
  if (FAILED(item->get_Name(&name))) return MenuAction::Unknown;
  return menu_action_of(take_string(name));
}

// Any failure on the way to the target counts as no selection.
bool over_selection(ICoreWebView2ContextMenuRequestedEventArgs* args) {
  ComPtr<ICoreWebView2ContextMenuTarget> target;
  BOOL selection = FALSE;
  return SUCCEEDED(args->get_ContextMenuTarget(target.put())) && target &&
         SUCCEEDED(target->get_HasSelection(&selection)) && selection;
}

}  // namespace

MenuAction menu_action_of(std::string_view name) {
  // The match is exact and case-sensitive: "copy" gives Copy, while "Copy" falls through to
  // Unknown.
  for (const auto& [engine, action] : kActions)
    if (engine == name) return action;
  return MenuAction::Unknown;
}

HRESULT on_context_menu_requested(WindowKind window,
                                  ICoreWebView2ContextMenuRequestedEventArgs* args) {
  ComPtr<ICoreWebView2ContextMenuItemCollection> items;
  UINT32 count = 0;
  // A menu that cannot be read is not shown.
  if (FAILED(args->get_MenuItems(items.put())) || !items || FAILED(items->get_Count(&count)))
    return args->put_Handled(TRUE);
  std::vector<MenuAction> actions;
  for (UINT32 at = 0; at < count; ++at) {
    ComPtr<ICoreWebView2ContextMenuItem> item;
    // An unreadable item still takes a slot as Unknown. Skipping it would shift the later actions,
    // and the positions in `shown` would then point at the wrong engine items.
    actions.push_back(SUCCEEDED(items->GetValueAtIndex(at, item.put())) && item
                          ? action_of(item.get())
                          : MenuAction::Unknown);
  }
  // The result holds positions into `actions`, which are also positions in the engine's
  // collection. With five items and 0 and 3 kept, the loop below removes 4, then 2, then 1.
  const std::vector<std::size_t> shown = shown_menu_items(window, actions, over_selection(args));
  if (shown.empty()) return args->put_Handled(TRUE);  // no menu at all
  // From the end, so that the positions still to remove keep their meaning.
  for (UINT32 at = count; at-- > 0;)
    if (std::ranges::find(shown, std::size_t{at}) == shown.end()) items->RemoveValueAtIndex(at);
  // Handled stays unset here, so the engine itself shows what is left in the collection.
  return S_OK;
}

}  // namespace vellmoor::win32
