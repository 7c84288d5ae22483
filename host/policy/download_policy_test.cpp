#include "policy/download_policy.h"

#include <gtest/gtest.h>

#include <string>

#include "config/asset_origin.h"

namespace vellmoor {
namespace {

constexpr auto Launcher = WindowKind::Main;
constexpr auto Game = WindowKind::Game;
constexpr auto Page = WindowKind::Other;
constexpr auto Script = DownloadTrigger::Script;
constexpr auto Gesture = DownloadTrigger::PlayerGesture;
constexpr auto Link = DownloadTrigger::FollowedLink;
constexpr auto Unsaid = DownloadTrigger::NoNavigation;
constexpr auto Refuse = DownloadVerdict::Refuse;
constexpr auto Browser = DownloadVerdict::OpenInBrowser;
constexpr auto Ask = DownloadVerdict::AskWhereToSave;

constexpr const char* kBlob = "blob:https://vellmoor.example/6f1c2a80-8d3e-4b7a-9a55-0c1d2e3f4a5b";
constexpr const char* kData = "data:application/json;base64,eyJsZXZlbCI6M30=";
constexpr const char* kWeb = "https://vellmoor.example/files/patch.zip";

TEST(DownloadPolicy, TheGamesOwnFileOnThePlayersGestureIsSavedWhereThePlayerSays) {
  struct Case {
    WindowKind window;
    DownloadTrigger trigger;
    std::string url;
    bool asking;
    DownloadVerdict verdict;
  } cases[] = {
      // The game's "export save": a Blob or data: address it made, clicked during the player's
      // click or key, in the game window.
      {Game, Link, kBlob, false, Ask},
      {Game, Link, kData, false, Ask},
      {Game, Gesture, kBlob, false, Ask},
      {Game, Link, "BLOB:https://vellmoor.example/1", false, Ask},
      // The same file without the player: a script clicking on load or on a timer.
      {Game, Script, kBlob, false, Refuse},
      {Game, Script, kData, false, Refuse},
      // With no navigation before it (WebView2's way with a link that has `download`), nothing
      // says who clicked: the dialog asks, and the player's Save is what lets it be written.
      {Game, Unsaid, kBlob, false, Ask},
      {Game, Unsaid, kData, false, Ask},
      // A second file while the player still answers the save dialog of the first.
      {Game, Link, kBlob, true, Refuse},
      {Game, Gesture, kData, true, Refuse},
      {Game, Unsaid, kBlob, true, Refuse},
      // Nothing is saved from the launcher window or any other window.
      {Launcher, Link, kBlob, false, Refuse},
      {Launcher, Gesture, kData, false, Refuse},
      {Launcher, Unsaid, kBlob, false, Refuse},
      {Page, Unsaid, kData, false, Refuse},
      {Launcher, Link, VELLMOOR_ASSET_ORIGIN "/index.html", false, Refuse},
      {Page, Link, kBlob, false, Refuse},
      // A followed web link: the browser asks where to save it, from any window, dialog or not.
      {Game, Link, kWeb, false, Browser},
      {Game, Link, kWeb, true, Browser},
      {Launcher, Link, kWeb, false, Browser},
      {Page, Link, "http://127.0.0.1:9/file.bin", false, Browser},
      // A web address without a followed link: no browser, and no dialog either.
      {Game, Gesture, kWeb, false, Refuse},
      {Game, Script, kWeb, false, Refuse},
      {Game, Unsaid, kWeb, false, Refuse},
      {Launcher, Script, kWeb, false, Refuse},
      {Launcher, Unsaid, kWeb, false, Refuse},
      // Web addresses open_external refuses, and every other kind of address.
      {Game, Link, "https://vellmoor.example/a b", false, Refuse},
      {Game, Link, "https://vellmoor.example/" + std::string(9000, 'a'), false, Refuse},
      {Game, Link, "file:///etc/passwd", false, Refuse},
      {Game, Link, VELLMOOR_ASSET_ORIGIN "/news.json", false, Refuse},
      {Game, Link, "about:blank", false, Refuse},
      {Game, Link, "javascript:save()", false, Refuse},
      {Game, Link, "blobby:https://vellmoor.example/1", false, Refuse},
      {Game, Link, "blob", false, Refuse},
      {Game, Link, "", false, Refuse},
      {Game, Unsaid, "file:///etc/passwd", false, Refuse},
      {Game, Unsaid, "", false, Refuse},
  };
  for (const auto& c : cases)
    EXPECT_EQ(decide_download({c.window, c.trigger, c.url, c.asking}), c.verdict)
        << c.url.substr(0, 60) << " window " << static_cast<int>(c.window) << " trigger "
        << static_cast<int>(c.trigger) << " asking " << c.asking;
}

}  // namespace
}  // namespace vellmoor
