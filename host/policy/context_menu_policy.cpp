/*
 * Trims the engine's menu through two table lookups: kEffects turns an action into an effect, and
 * kMenus gives each window a rule for that effect. keeps_menu_item joins the two and settles the
 * rule that depends on a selection; shown_menu_items applies it to a whole menu and places the
 * separators. What a table does not list is dropped. Both tables are constant, so an answer
 * depends on the arguments alone.
 */
#include "policy/context_menu_policy.h"

#include <algorithm>
#include <iterator>

namespace vellmoor {

namespace {

// What an item does, as far as the windows differ on it.
enum class Effect {
  CopySelection,  // copies the text the player selected
  InPage,         // acts on the page in its own window: editing, media, history, copying
  NewWindow,      // opens a document in a new window
  Download,       // saves a file
  Inspect,        // opens the web inspector
  Unknown,        // nothing the host knows of
};

struct ActionEffect {
  MenuAction action;
  Effect effect;
};

// Copy alone has the effect CopySelection, which lets the launcher window keep it while losing the
// other copying items. Separator counts as InPage, so a window that keeps no in-page items keeps
// no lines either.
constexpr ActionEffect kEffects[] = {
    {MenuAction::Separator, Effect::InPage},
    {MenuAction::NoAction, Effect::InPage},
    {MenuAction::OpenLink, Effect::InPage},
    {MenuAction::OpenLinkInNewWindow, Effect::NewWindow},
    {MenuAction::DownloadLinkToDisk, Effect::Download},
    {MenuAction::CopyLinkToClipboard, Effect::InPage},
    {MenuAction::OpenImageInNewWindow, Effect::NewWindow},
    {MenuAction::DownloadImageToDisk, Effect::Download},
    {MenuAction::CopyImageToClipboard, Effect::InPage},
    {MenuAction::CopyImageUrlToClipboard, Effect::InPage},
    {MenuAction::OpenFrameInNewWindow, Effect::NewWindow},
    {MenuAction::GoBack, Effect::InPage},
    {MenuAction::GoForward, Effect::InPage},
    {MenuAction::Stop, Effect::InPage},
    {MenuAction::Reload, Effect::InPage},
    {MenuAction::Copy, Effect::CopySelection},
    {MenuAction::Cut, Effect::InPage},
    {MenuAction::Paste, Effect::InPage},
    {MenuAction::Delete, Effect::InPage},
    {MenuAction::SelectAll, Effect::InPage},
    {MenuAction::InputMethods, Effect::InPage},
    {MenuAction::Unicode, Effect::InPage},
    {MenuAction::SpellingGuess, Effect::InPage},
    {MenuAction::NoGuessesFound, Effect::InPage},
    {MenuAction::IgnoreSpelling, Effect::InPage},
    {MenuAction::LearnSpelling, Effect::InPage},
    {MenuAction::IgnoreGrammar, Effect::InPage},
    {MenuAction::FontMenu, Effect::InPage},
    {MenuAction::Bold, Effect::InPage},
    {MenuAction::Italic, Effect::InPage},
    {MenuAction::Underline, Effect::InPage},
    {MenuAction::Outline, Effect::InPage},
    {MenuAction::InspectElement, Effect::Inspect},
    {MenuAction::OpenVideoInNewWindow, Effect::NewWindow},
    {MenuAction::OpenAudioInNewWindow, Effect::NewWindow},
    {MenuAction::CopyVideoLinkToClipboard, Effect::InPage},
    {MenuAction::CopyAudioLinkToClipboard, Effect::InPage},
    {MenuAction::ToggleMediaControls, Effect::InPage},
    {MenuAction::ToggleMediaLoop, Effect::InPage},
    {MenuAction::EnterVideoFullscreen, Effect::InPage},
    {MenuAction::MediaPlay, Effect::InPage},
    {MenuAction::MediaPause, Effect::InPage},
    {MenuAction::MediaMute, Effect::InPage},
    {MenuAction::DownloadVideoToDisk, Effect::Download},
    {MenuAction::DownloadAudioToDisk, Effect::Download},
    {MenuAction::InsertEmoji, Effect::InPage},
    {MenuAction::PasteAsPlainText, Effect::InPage},
    {MenuAction::Custom, Effect::Unknown},
    {MenuAction::Unknown, Effect::Unknown},
};

// OverSelection leaves the answer to the caller's over_selection; the other two ignore it.
enum class Keep { Never, OverSelection, Always };

struct WindowMenu {
  WindowKind window;
  Keep copy_selection, in_page, new_window, download, inspect, unknown;
};

// The values follow the field order of WindowMenu. They all share one type, so a swapped pair
// would still compile and change what a window offers.
constexpr WindowMenu kMenus[] = {
    {WindowKind::Main, Keep::OverSelection, Keep::Never, Keep::Never, Keep::Never, Keep::Never,
     Keep::Never},
    {WindowKind::Game, Keep::Always, Keep::Always, Keep::Never, Keep::Never, Keep::Never,
     Keep::Never},
    {WindowKind::Other, Keep::Always, Keep::Always, Keep::Never, Keep::Never, Keep::Never,
     Keep::Never},
};

// An action without a row in kEffects counts as Unknown, which each row of kMenus sets to Never.
Effect effect_of(MenuAction action) {
  auto found = std::ranges::find(kEffects, action, &ActionEffect::action);
  return found == std::end(kEffects) ? Effect::Unknown : found->effect;
}

Keep rule_for(const WindowMenu& menu, Effect effect) {
  switch (effect) {
    case Effect::CopySelection:
      return menu.copy_selection;
    case Effect::InPage:
      return menu.in_page;
    case Effect::NewWindow:
      return menu.new_window;
    case Effect::Download:
      return menu.download;
    case Effect::Inspect:
      return menu.inspect;
    case Effect::Unknown:
      return menu.unknown;
  }
  // Reached only by a value outside the enum, as every named effect returns above.
  return Keep::Never;
}

}  // namespace

bool keeps_menu_item(WindowKind window, MenuAction action, bool over_selection) {
  auto menu = std::ranges::find(kMenus, window, &WindowMenu::window);
  // A window kind without a row in kMenus keeps no item, so its menu comes out empty.
  if (menu == std::end(kMenus)) return false;
  switch (rule_for(*menu, effect_of(action))) {
    case Keep::Never:
      return false;
    case Keep::OverSelection:
      return over_selection;
    case Keep::Always:
      return true;
  }
  return false;
}

// One pass that holds a separator back until a kept item follows. In the game window, separator,
// GoBack, separator, separator, Reload, separator gives 1, 2, 4: nothing is kept before the line
// at 0, the line at 3 finds one already waiting, and no kept item follows the line at 5.
std::vector<std::size_t> shown_menu_items(WindowKind window, std::span<const MenuAction> menu,
                                          bool over_selection) {
  const bool separators = keeps_menu_item(window, MenuAction::Separator, over_selection);
  std::vector<std::size_t> shown;
  // The first separator of a run after a kept item, waiting for a kept item after it.
  bool separator_waiting = false;
  // Read only while separator_waiting is true, so this 0 is never taken for a position.
  std::size_t separator = 0;
  for (std::size_t at = 0; at < menu.size(); ++at) {
    if (menu[at] == MenuAction::Separator) {
      if (separators && !shown.empty() && !separator_waiting) {
        separator_waiting = true;
        separator = at;
      }
      continue;
    }
    // A dropped item leaves a waiting separator as it is, so the lines on its two sides become
    // one: GoBack, separator, OpenFrameInNewWindow, separator, Reload gives 0, 1, 4.
    if (!keeps_menu_item(window, menu[at], over_selection)) continue;
    if (separator_waiting) shown.push_back(separator);
    separator_waiting = false;
    shown.push_back(at);
  }
  return shown;
}

}  // namespace vellmoor
