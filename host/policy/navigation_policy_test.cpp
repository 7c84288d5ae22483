#include "policy/navigation_policy.h"

#include <gtest/gtest.h>

#include "config/asset_origin.h"
#include "policy/drop_policy.h"

namespace vellmoor {
namespace {

constexpr auto Launcher = WindowKind::Main;
constexpr auto Game = WindowKind::Game;
constexpr auto Page = WindowKind::Other;
constexpr auto Link = NavigationCause::LinkActivated;
constexpr auto NewTab = NavigationCause::LinkToNewWindow;
constexpr auto Other = NavigationCause::Other;
constexpr auto Allow = NavigationVerdict::Allow;
constexpr auto Refuse = NavigationVerdict::Refuse;
constexpr auto Browser = NavigationVerdict::OpenInBrowser;
constexpr auto Drop = NavigationVerdict::Drop;

TEST(NavigationPolicy, TheLauncherWindowOnlyEverHoldsTheAssetOrigin) {
  struct Case {
    WindowKind window;
    NavigationCause cause;
    const char* url;
    NavigationVerdict verdict;
  } cases[] = {
      {Launcher, Other, VELLMOOR_ASSET_ORIGIN "/index.html", Allow},
      {Launcher, Link, VELLMOOR_ASSET_ORIGIN "/about.html#x", Allow},
#ifdef _WIN32
      {Launcher, Other, "HTTP://VELLMOOR.LOCALHOST/index.html", Allow},
#else
      {Launcher, Other, "VELLMOOR://LOCALHOST/index.html", Allow},
#endif
      // A script, a form, a redirect: refused whatever the address.
      {Launcher, Other, "https://vellmoor.example/play", Refuse},
      {Launcher, Other, "about:blank", Refuse},
      {Launcher, Other, "data:text/html,<p>hi", Refuse},
      {Launcher, Other, VELLMOOR_ASSET_ORIGIN ".evil.test/index.html", Refuse},
      {Launcher, Other, "vellmoor://user@localhost/index.html", Refuse},
      {Launcher, Other, "file:///etc/passwd", Refuse},
      // The player following a link: web addresses go to the browser, nothing else goes anywhere.
      {Launcher, Link, "https://vellmoor.example/#updates", Browser},
      {Launcher, Link, "http://127.0.0.1:8000/x", Browser},
      {Launcher, Link, "mailto:support@vellmoor.example", Refuse},
      {Launcher, Link, "javascript:alert(1)", Refuse},
      {Launcher, Link, "file:///home/player/x.html", Refuse},
      {Launcher, Link, "HTTPS://VELLMOOR.EXAMPLE/", Refuse},
      {Launcher, Link, "https://vellmoor.example/a b", Refuse},
      {Launcher, NewTab, "https://vellmoor.example/news", Browser},
      {Launcher, NewTab, VELLMOOR_ASSET_ORIGIN "/about.html", Allow},
      {Launcher, NewTab, "mailto:support@vellmoor.example", Refuse},
      // Other windows are ordinary web pages, but never hold one of the launcher's own.
      {Game, Other, "https://vellmoor.example/play", Allow},
      {Game, Other, VELLMOOR_ASSET_ORIGIN "/index.html", Drop},
      {Page, Link, "https://elsewhere.example/", Allow},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decide_navigation({c.window, c.cause, c.url}), c.verdict)
        << c.url << " cause " << static_cast<int>(c.cause);
  }
}

TEST(NavigationPolicy, AWebPagesWindowShowsWebDocumentsAndHandsThePlayersOtherLinksToTheSystem) {
  struct Case {
    NavigationCause cause;
    const char* url;
    NavigationVerdict verdict;
  } cases[] = {
      // What the engine shows, whoever started it.
      {Other, "https://vellmoor.example/play", Allow},
      {Link, "http://127.0.0.1:8000/x", Allow},
      {Other, "about:blank", Allow},
      {Other, "about:srcdoc", Allow},
      {Other, "data:text/html,<p>hi", Allow},
      {Other, "blob:https://vellmoor.example/1234", Allow},
      {Link, "javascript:void(0)", Allow},
      {Other, "HTTPS://VELLMOOR.EXAMPLE/", Allow},
      // The launcher's own scheme, on any host and whoever asks: never held.
      {Link, VELLMOOR_ASSET_ORIGIN "/index.html", Drop},
      {Other, VELLMOOR_ASSET_ORIGIN "/news.json", Drop},
      {Other, "VELLMOOR://LOCALHOST/", Drop},
      {Other, "vellmoor://vellmoor.localhost/index.html", Drop},
      {Other, "vellmoor://elsewhere/x", Drop},
      // A scheme the engine cannot show: the player's link goes to the system when
      // open_external would take it, and nothing else goes anywhere.
      {Link, "mailto:support@vellmoor.example", Browser},
      {Link, "tel:+441234", Browser},
      {Other, "mailto:support@vellmoor.example", Drop},
      {Link, "steam://run/4000", Drop},
      {Other, "steam://run/4000", Drop},
      {Link, "MAILTO:support@vellmoor.example", Drop},
      {Link, "mailto:a b", Drop},
      {Link, "file:///etc/passwd", Drop},
      {Link, "ftp://files.example/", Drop},
      {Link, "", Drop},
      {Link, "no-scheme", Drop},
      // The player's middle-click or Ctrl-click asks for a new tab: a new-window request, so
      // the page stays and only what open_external takes goes out.
      {NewTab, "https://vellmoor.example/news", Browser},
      {NewTab, "mailto:support@vellmoor.example", Browser},
      {NewTab, "about:blank", Drop},
      {NewTab, "data:text/html,<p>hi", Drop},
      {NewTab, "steam://run/4000", Drop},
      {NewTab, VELLMOOR_ASSET_ORIGIN "/index.html", Drop},
  };
  for (WindowKind window : {Game, Page}) {
    for (const auto& c : cases) {
      EXPECT_EQ(decide_navigation({window, c.cause, c.url}), c.verdict)
          << c.url << " cause " << static_cast<int>(c.cause);
    }
  }
}

TEST(DropPolicy, OnlyADragThatStartedInThePageItselfReachesThePage) {
  EXPECT_EQ(decide_drop(DragSource::SameView), DropVerdict::PageHandles);
  EXPECT_EQ(decide_drop(DragSource::OtherWindow), DropVerdict::Refuse);
  EXPECT_EQ(decide_drop(DragSource::OtherProgram), DropVerdict::Refuse);
}

}  // namespace
}  // namespace vellmoor
