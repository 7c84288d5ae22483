// The WebView2 adapter against stand-ins of the runtime's own interfaces (webview2_doubles.h):
// each event reaches the core's rule, and the answer goes back the way the interface expects.
// The asset path runs for real: the deferral, the worker pool and the hop back to this thread's
// message loop.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "assets/packed_assets.h"
#include "base/worker_pool.h"
#include "bridge/bridge_test_support.h"
#include "bridge/page_scripts.h"
#include "config/asset_origin.h"
#include "platform/main_thread.h"
#include "platform/win32/asset_requests.h"
#include "platform/win32/com_callback.h"
#include "platform/win32/held_failure.h"
#include "platform/win32/navigation_guard.h"
#include "platform/win32/new_windows.h"
#include "platform/win32/permissions.h"
#include "platform/win32/web_messages.h"
#include "platform/win32/webview2_doubles.h"

namespace vellmoor::win32 {
namespace {

using namespace vellmoor::win32::testing;

const std::string kOrigin(kAssetOrigin);
const std::string kLauncherPage = kOrigin + "/index.html";

// Runs this thread's message loop until `done` holds, or for a generous while at most.
template <class Condition>
bool pump_until(Condition done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  return true;
}

// Addresses handed to the system, from any thread.
class Handed {
 public:
  OpenInBrowser sink() {
    return [this](std::string url) {
      std::lock_guard lock(m_mutex);
      m_urls.push_back(std::move(url));
    };
  }
  std::vector<std::string> urls() {
    std::lock_guard lock(m_mutex);
    return m_urls;
  }

 private:
  std::mutex m_mutex;
  std::vector<std::string> m_urls;
};

struct AssetCase {
  const char* name;
  WindowKind window;
  std::string document;  // what the view shows when the request arrives
  std::string url;
  int status;
  std::string content_type;
  bool served;  // the launcher page's bytes, with the window's origin allowed
  std::string allowed_navigation = {};
  // Who asks, as a runtime with request source kinds names it; none from an older one.
  std::optional<COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS> source = {};
};

TEST(WebResourceRequested, AnswersThroughTheDeferralOnTheLoopThreadByTheAskingView) {
  init_main_thread();
  WorkerPool pool(2);
  const std::string page = lookup_asset(packed_assets(), "/index.html").value_or("");
  ASSERT_FALSE(page.empty());
  const AssetCase cases[] = {
      {"launcher page", WindowKind::Main, kLauncherPage, kLauncherPage, 200, "text/html", true},
      {"origin alone", WindowKind::Main, kLauncherPage, kOrigin + "/", 200, "text/html", true},
      {"game window", WindowKind::Game, "https://vellmoor.example/play", kLauncherPage, 403,
       "text/plain", false},
      // The view's own page decides, not the window alone: a web page shown in the launcher
      // window reads nothing.
      {"web page in the launcher window", WindowKind::Main, "https://elsewhere.example/",
       kLauncherPage, 403, "text/plain", false},
      // A new view shows about:blank until the page's own request is answered.
      {"first load of a new view", WindowKind::Main, "about:blank", kLauncherPage, 200, "text/html",
       true, kLauncherPage},
      {"a document nobody navigated to", WindowKind::Main, "about:blank", kLauncherPage, 403,
       "text/plain", false, kOrigin + "/other.html"},
      {"the launcher page, named as a document", WindowKind::Main, kLauncherPage, kLauncherPage,
       200, "text/html", true, "", COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_DOCUMENT},
      // A worker is raised on every view that filters it, the launcher's too, whoever started it.
      {"a service worker through the launcher's view", WindowKind::Main, kLauncherPage,
       kLauncherPage, 403, "text/plain", false, "",
       COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_SERVICE_WORKER},
      {"a shared worker through the launcher's view", WindowKind::Main, kLauncherPage,
       kOrigin + "/news.json", 403, "text/plain", false, "",
       COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_SHARED_WORKER},
  };
  for (const AssetCase& c : cases) {
    SCOPED_TRACE(c.name);
    FakeEnvironment environment;
    FakeResourceRequested args(c.url, c.source);
    ASSERT_EQ(serve_asset_request(&environment, &args,
                                  {c.window, c.document, c.allowed_navigation, kOrigin},
                                  packed_assets(), pool),
              S_OK);
    ASSERT_TRUE(pump_until([&] { return args.deferral.completions.load() > 0; }));
    EXPECT_EQ(args.deferral.completions.load(), 1);
    EXPECT_EQ(args.deferral.completed_on, std::this_thread::get_id());
    EXPECT_EQ(environment.made_on, std::this_thread::get_id());
    ASSERT_TRUE(args.response);
    EXPECT_EQ(args.response->status, c.status);
    EXPECT_EQ(args.response->reason, c.status == 200 ? "OK" : "Forbidden");
    EXPECT_NE(args.response->headers.find("Content-Type: " + c.content_type + "\r\n"),
              std::string::npos)
        << args.response->headers;
    const std::string allowed = "Access-Control-Allow-Origin: " + kOrigin + "\r\n";
    EXPECT_EQ(args.response->headers.find(allowed) != std::string::npos, c.served)
        << args.response->headers;
    if (c.served) {
      EXPECT_EQ(args.response->body, page);
    } else {
      EXPECT_EQ(args.response->body.find("<html"), std::string::npos);
    }
    args.response.reset();
    // Every reference the adapter took is given back once the answer is in.
    EXPECT_EQ(args.held(), 0u);
    EXPECT_EQ(args.deferral.held(), 0u);
    EXPECT_EQ(environment.held(), 0u);
  }
}

// A runtime without request source kinds gets the call it has, for the same origin and contexts.
TEST(WebResourceRequested, AnOlderRuntimeGetsTheFilterItHas) {
  FakeWebView view;
  ASSERT_EQ(add_asset_filter(&view), S_OK);
  ASSERT_EQ(view.filters.size(), 1u);
  EXPECT_EQ(view.filters[0].first, to_wide(kOrigin + "/*"));
  EXPECT_EQ(view.filters[0].second, COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
}

struct NavigationCase {
  WindowKind window;
  std::string url;
  bool user;
  bool cancelled;
  bool handed_on;
};

TEST(NavigationStarting, CancelsWhatTheRuleRefusesAndHandsThePlayersLinksOn) {
  const NavigationCase cases[] = {
      {WindowKind::Main, kLauncherPage, false, false, false},
      {WindowKind::Main, "https://vellmoor.example/news/1", true, true, true},
      {WindowKind::Main, "https://vellmoor.example/news/1", false, true, false},
      {WindowKind::Game, "https://vellmoor.example/play", false, false, false},
      {WindowKind::Game, kLauncherPage, false, true, false},
      {WindowKind::Game, kLauncherPage, true, true, false},
  };
  for (const NavigationCase& c : cases) {
    SCOPED_TRACE(c.url + (c.user ? " by the player" : " by the page") +
                 (c.window == WindowKind::Main ? " in the launcher" : " in the game"));
    FakeNavigationStarting args(c.url, c.user);
    NavigationTrail navigations;
    Handed handed;
    EXPECT_EQ(on_navigation_starting(c.window, &args, navigations, handed.sink()), S_OK);
    EXPECT_EQ(args.cancel, c.cancelled ? TRUE : FALSE);
    EXPECT_EQ(handed.urls(),
              c.handed_on ? std::vector<std::string>{c.url} : std::vector<std::string>{});
    // Remembered whatever the verdict, as a followed link when the player started it.
    EXPECT_EQ(navigations.take(c.url),
              c.user ? DownloadTrigger::FollowedLink : DownloadTrigger::Script);
  }
}

// The engine calls the host's own Navigate user initiated. A load of the host's, and its
// redirects, are judged as the page's own: a redirect of the game page to an address the engine
// cannot show is dropped, not handed to the system, and a download that answers the load has no
// followed link behind it. The player's own click on the same address later is the player's.
TEST(NavigationStarting, TheHostsOwnLoadsAreNeverThePlayers) {
  const std::string game = "https://vellmoor.example/play";
  const struct {
    const char* name;
    std::string url;
    UINT64 id;
    bool cancelled;
    bool handed_on;
    DownloadTrigger remembered;
  } steps[] = {
      {"the host's load of the game page", game, 4, false, false, DownloadTrigger::Script},
      {"its redirect to the website's file", "https://cdn.vellmoor.example/patch.zip", 4, false,
       false, DownloadTrigger::Script},
      {"its redirect to the mail program", "mailto:support@vellmoor.example", 4, true, false,
       DownloadTrigger::Script},
      {"the player's link to the game page", game, 5, false, false, DownloadTrigger::FollowedLink},
      {"the player's link to the mail program", "mailto:support@vellmoor.example", 6, true, true,
       DownloadTrigger::FollowedLink},
  };
  HostNavigations own;
  own.started(game);
  NavigationTrail navigations;
  Handed handed;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    FakeNavigationStarting args(step.url, true, step.id);
    const std::size_t before = handed.urls().size();
    EXPECT_EQ(on_navigation_starting(WindowKind::Game, &args, navigations, handed.sink(), &own),
              S_OK);
    EXPECT_EQ(args.cancel, step.cancelled ? TRUE : FALSE);
    EXPECT_EQ(handed.urls().size() - before, step.handed_on ? 1u : 0u);
    EXPECT_EQ(navigations.take(step.url), step.remembered);
  }
}

TEST(NewWindowRequested, NeverOpensAWindowAndHandsOnlyThePlayersRequestsOn) {
  struct Case {
    std::string url;
    bool user;
    bool handed_on;
  };
  const Case cases[] = {
      {"https://vellmoor.example/forum", true, true},
      {"https://vellmoor.example/forum", false, false},
      {"javascript:alert(1)", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    FakeNewWindowRequested args(c.url, c.user);
    Handed handed;
    EXPECT_EQ(on_new_window_requested(&args, handed.sink()), S_OK);
    EXPECT_EQ(args.handled, TRUE);
    EXPECT_FALSE(args.new_window_given);
    EXPECT_EQ(handed.urls(),
              c.handed_on ? std::vector<std::string>{c.url} : std::vector<std::string>{});
  }
}

TEST(PermissionRequested, DeniesEveryKindTheEngineAsksForInEveryWindow) {
  const COREWEBVIEW2_PERMISSION_KIND kinds[] = {
      COREWEBVIEW2_PERMISSION_KIND_UNKNOWN_PERMISSION,
      COREWEBVIEW2_PERMISSION_KIND_MICROPHONE,
      COREWEBVIEW2_PERMISSION_KIND_CAMERA,
      COREWEBVIEW2_PERMISSION_KIND_GEOLOCATION,
      COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS,
      COREWEBVIEW2_PERMISSION_KIND_CLIPBOARD_READ,
      COREWEBVIEW2_PERMISSION_KIND_WINDOW_MANAGEMENT,
      COREWEBVIEW2_PERMISSION_KIND(999),
  };
  for (WindowKind window : {WindowKind::Main, WindowKind::Game, WindowKind::Other})
    for (COREWEBVIEW2_PERMISSION_KIND kind : kinds) {
      SCOPED_TRACE(static_cast<int>(kind));
      FakePermissionRequested args(kind);
      EXPECT_EQ(on_permission_requested(window, &args), S_OK);
      EXPECT_EQ(args.state, COREWEBVIEW2_PERMISSION_STATE_DENY);
    }
  EXPECT_EQ(permission_kind_of(COREWEBVIEW2_PERMISSION_KIND_CAMERA), PermissionKind::Camera);
  EXPECT_EQ(permission_kind_of(COREWEBVIEW2_PERMISSION_KIND_LOCAL_FONTS), PermissionKind::Unknown);
}

// A bridge call posted as the WebView2 relay posts it, with the sender the page wrote.
std::string posted_call(const std::string& written_sender) {
  return "call\n" + written_sender + "\n" +
         vellmoor::testing::call_text("app_version", nlohmann::json::object(),
                                      "0123456789abcdefghij", 7, 8);
}

TEST(WebMessageReceived, TheEnginesSourceDecidesAndTheAnswerGoesBackAsAScript) {
  WindowRegistry registry;
  vellmoor::testing::FakeHost host;
  WorkerPool pool(1);
  std::ostringstream diagnostics;
  Bridge bridge("0123456789abcdefghij", registry, host, pool, diagnostics);
  ASSERT_TRUE(registry.try_register("main"));
  const Continuation continuation{7, 8};
  struct Case {
    const char* name;
    std::string source;
    std::string written;
    std::string answer;
  };
  const Case cases[] = {
      {"the launcher page, whatever it wrote", kLauncherPage, "https://elsewhere.example/",
       answer_script(continuation, nlohmann::json("1.0.0"))},
      {"a web page that wrote the launcher's address", "https://elsewhere.example/", kLauncherPage,
       answer_script(continuation, Error{"Command app_version not allowed by ACL"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWebMessage args(c.source, posted_call(c.written));
    std::vector<std::string> scripts;
    on_web_message(&args, "main", c.source, bridge, [&](std::string script, std::string lost) {
      scripts.push_back(std::move(script));
      EXPECT_EQ(lost, answer_script(continuation, Error{kLostAnswer}));
    });
    EXPECT_EQ(scripts, std::vector<std::string>{c.answer});
  }

  // A child frame of the launcher page posts with its own address as the source.
  FakeWebMessage framed("http://vellmoor.localhost/frame.html", posted_call(kLauncherPage));
  bool answered = false;
  on_web_message(&framed, "main", kLauncherPage, bridge,
                 [&](std::string, std::string) { answered = true; });
  EXPECT_FALSE(answered) << "only the document the window shows calls";

  FakeWebMessage not_text(kLauncherPage, std::nullopt);
  on_web_message(&not_text, "main", kLauncherPage, bridge,
                 [&](std::string, std::string) { answered = true; });
  EXPECT_FALSE(answered);
}

// What a handler throws stays on the host's side of the engine's call, and ends the run.
TEST(HeldFailure, AThrowingHandlerFailsItsCallAndIsHeldOnce) {
  ASSERT_FALSE(take_held_failure());
  auto handler = ComPtr<ICoreWebView2NavigationCompletedEventHandler>::adopt(
      make_callback<ICoreWebView2NavigationCompletedEventHandler>(
          IID_ICoreWebView2NavigationCompletedEventHandler,
          std::function<HRESULT(ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs*)>(
              [](ICoreWebView2*, ICoreWebView2NavigationCompletedEventArgs*) -> HRESULT {
                throw std::runtime_error("a page that broke the rule");
              })));
  EXPECT_EQ(handler->Invoke(nullptr, nullptr), E_UNEXPECTED);
  EXPECT_EQ(handler->Invoke(nullptr, nullptr), E_UNEXPECTED);
  EXPECT_EQ(take_held_failure(),
            "error while running the Vellmoor Launcher: a page that broke the rule");
  EXPECT_FALSE(take_held_failure()) << "told once";
}

}  // namespace
}  // namespace vellmoor::win32
