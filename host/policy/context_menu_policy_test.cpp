#include "policy/context_menu_policy.h"

#include <gtest/gtest.h>

#include <vector>

namespace vellmoor {
namespace {

using A = MenuAction;
constexpr auto Launcher = WindowKind::Main;
constexpr auto Game = WindowKind::Game;
constexpr auto Page = WindowKind::Other;

// Never in any window's menu: they open a window, save a file or open the inspector, or are
// nothing the host knows.
constexpr MenuAction kNowhere[] = {
    A::OpenLinkInNewWindow,
    A::DownloadLinkToDisk,
    A::OpenImageInNewWindow,
    A::DownloadImageToDisk,
    A::OpenFrameInNewWindow,
    A::InspectElement,
    A::OpenVideoInNewWindow,
    A::OpenAudioInNewWindow,
    A::DownloadVideoToDisk,
    A::DownloadAudioToDisk,
    A::Custom,
    A::Unknown,
};

// The engine's own menu in a web page's window, apart from the items above.
constexpr MenuAction kInPage[] = {
    A::OpenLink,
    A::CopyLinkToClipboard,
    A::CopyImageToClipboard,
    A::CopyImageUrlToClipboard,
    A::GoBack,
    A::GoForward,
    A::Stop,
    A::Reload,
    A::Copy,
    A::Cut,
    A::Paste,
    A::Delete,
    A::SelectAll,
    A::InputMethods,
    A::Unicode,
    A::SpellingGuess,
    A::IgnoreSpelling,
    A::MediaPlay,
    A::MediaPause,
    A::MediaMute,
    A::ToggleMediaControls,
    A::EnterVideoFullscreen,
    A::CopyVideoLinkToClipboard,
    A::InsertEmoji,
    A::PasteAsPlainText,
};

TEST(ContextMenuPolicy, TheLauncherWindowOffersCopyOverASelectionAndNothingElse) {
  for (bool selection : {false, true}) {
    EXPECT_EQ(keeps_menu_item(Launcher, A::Copy, selection), selection);
    for (MenuAction action : kInPage) {
      if (action != A::Copy) {
        EXPECT_FALSE(keeps_menu_item(Launcher, action, selection)) << static_cast<int>(action);
      }
    }
    for (MenuAction action : kNowhere)
      EXPECT_FALSE(keeps_menu_item(Launcher, action, selection)) << static_cast<int>(action);
  }
}

TEST(ContextMenuPolicy, AWebPageKeepsTheEnginesMenuWithoutNewWindowsDownloadsOrTheInspector) {
  for (WindowKind window : {Game, Page}) {
    for (bool selection : {false, true}) {
      for (MenuAction action : kInPage)
        EXPECT_TRUE(keeps_menu_item(window, action, selection)) << static_cast<int>(action);
      for (MenuAction action : kNowhere)
        EXPECT_FALSE(keeps_menu_item(window, action, selection)) << static_cast<int>(action);
    }
  }
}

TEST(ContextMenuPolicy, ShownItemsKeepOneSeparatorBetweenKeptItemsOnly) {
  constexpr auto Line = A::Separator;
  struct Case {
    WindowKind window;
    bool selection;
    std::vector<MenuAction> menu;
    std::vector<std::size_t> shown;
  } cases[] = {
      // The engine's menu over a link, in each window.
      {Game,
       false,
       {A::OpenLink, A::OpenLinkInNewWindow, A::DownloadLinkToDisk, A::CopyLinkToClipboard, Line,
        A::InspectElement},
       {0, 3}},
      {Launcher,
       false,
       {A::OpenLink, A::OpenLinkInNewWindow, A::DownloadLinkToDisk, A::CopyLinkToClipboard, Line,
        A::InspectElement},
       {}},
      // Over a picture; over plain text.
      {Launcher,
       false,
       {A::OpenImageInNewWindow, A::DownloadImageToDisk, A::CopyImageToClipboard,
        A::CopyImageUrlToClipboard},
       {}},
      {Launcher, false, {A::GoBack, A::GoForward, A::Stop, A::Reload, Line, A::InspectElement}, {}},
      // Over a selection: Copy alone, without the lines around it.
      {Launcher, true, {A::Copy, Line, A::InspectElement}, {0}},
      {Launcher, true, {A::GoBack, Line, A::Copy, Line, Line, A::SelectAll}, {2}},
      {Game, true, {A::Copy, Line, A::InspectElement}, {0}},
      // Runs of lines become one; none at the ends.
      {Game, false, {Line, A::GoBack, Line, Line, A::Reload, Line}, {1, 2, 4}},
      {Game, false, {A::GoBack, Line, A::OpenFrameInNewWindow, Line, A::Reload}, {0, 1, 4}},
      {Game, false, {}, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(shown_menu_items(c.window, c.menu, c.selection), c.shown)
        << "window " << static_cast<int>(c.window) << " selection " << c.selection << " of "
        << c.menu.size();
}

}  // namespace
}  // namespace vellmoor
