// The page events of the WebView2 adapter against stand-ins of the runtime's interfaces: the
// engine's context menu trimmed by the core's rule, a frame's navigation judged as the page's,
// and the page's process ending or hanging, or its loads failing, carried from the engine to the
// core's page watch and back to a window of its own.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/asset_origin.h"
#include "platform/win32/context_menu.h"
#include "platform/win32/navigation_guard.h"
#include "platform/win32/page_watch.h"
#include "platform/win32/web_environment.h"
#include "platform/win32/webview2_doubles.h"

namespace vellmoor::win32 {
namespace {

using namespace vellmoor::win32::testing;
using namespace page_watch_ids;

const std::string kLauncherPage = std::string(kAssetOrigin) + "/index.html";

// --- ContextMenuRequested ---

// "" is a separator; the engine's names otherwise.
const std::vector<std::string> kMenu = {
    "back",        "reload",         "", "copy",   "",         "openLinkInNewWindow", "saveLinkAs",
    "saveImageAs", "inspectElement", "", "custom", "selectAll"};

TEST(ContextMenuRequested, KeepsWhatTheRuleKeepsAndShowsNoMenuWhenNothingIsLeft) {
  using Names = std::vector<std::string>;
  struct Case {
    WindowKind window;
    bool selection;
    bool handled;
    Names left;  // "|" for a separator
  };
  const Case cases[] = {
      // Only Copy, and only over a selection; otherwise no menu at all.
      {WindowKind::Main, true, false, {"copy"}},
      {WindowKind::Main, false, true,
       [] {
         Names all;
         for (const std::string& name : kMenu) all.push_back(name.empty() ? "|" : name);
         return all;
       }()},
      // Nothing that opens a window, downloads or inspects, and nothing unknown; one separator
      // for a run, none at the end.
      {WindowKind::Game, false, false, {"back", "reload", "|", "copy", "|", "selectAll"}},
      {WindowKind::Game, true, false, {"back", "reload", "|", "copy", "|", "selectAll"}},
      {WindowKind::Other, false, false, {"back", "reload", "|", "copy", "|", "selectAll"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "window " << static_cast<int>(c.window)
                                      << (c.selection ? " over a selection" : ""));
    FakeContextMenuRequested args(kMenu, c.selection);
    EXPECT_EQ(on_context_menu_requested(c.window, &args), S_OK);
    EXPECT_EQ(args.handled, c.handled ? TRUE : FALSE);
    EXPECT_EQ(args.menu.names(), c.left);
    // A menu not shown at all is left as the engine gave it.
    if (c.handled) {
      EXPECT_EQ(args.menu.removals, 0);
    }
    EXPECT_EQ(args.held(), 0u);
    EXPECT_EQ(args.menu.held(), 0u);
    EXPECT_EQ(args.menu.items_held(), 0u);
    EXPECT_EQ(args.target.held(), 0u);
  }
}

TEST(ContextMenuRequested, AMenuThatCannotBeReadIsNotShown) {
  FakeContextMenuRequested args(kMenu, true);
  args.menu_readable = false;
  EXPECT_EQ(on_context_menu_requested(WindowKind::Game, &args), S_OK);
  EXPECT_EQ(args.handled, TRUE);
  EXPECT_EQ(args.menu.removals, 0);
}

// The names the engine's documentation gives for its items: the English label in lower camel
// case, "custom" for an item a host added and "spellCheck" for a spelling suggestion.
TEST(ContextMenuRequested, KnowsTheEnginesDocumentedItemNames) {
  const std::pair<std::string_view, MenuAction> names[] = {
      {"saveImageAs", MenuAction::DownloadImageToDisk},
      {"copyImage", MenuAction::CopyImageToClipboard},
      {"openLinkInNewWindow", MenuAction::OpenLinkInNewWindow},
      {"saveLinkAs", MenuAction::DownloadLinkToDisk},
      {"inspectElement", MenuAction::InspectElement},
      {"copy", MenuAction::Copy},
      {"back", MenuAction::GoBack},
      {"reload", MenuAction::Reload},
      {"custom", MenuAction::Custom},
      {"spellCheck", MenuAction::SpellingGuess},
      // Items the core has no action for are unknown, and no window keeps them.
      {"saveAs", MenuAction::Unknown},
      {"extension", MenuAction::Unknown},
      {"Copy", MenuAction::Unknown},
      {"", MenuAction::Unknown},
  };
  for (const auto& [name, action] : names) {
    SCOPED_TRACE(std::string(name));
    EXPECT_EQ(menu_action_of(name), action);
  }
}

// --- FrameNavigationStarting: the same handler and rule as the page's own navigations ---

TEST(FrameNavigationStarting, AFrameOfTheLauncherWindowLoadsNoWebPage) {
  struct Case {
    WindowKind window;
    std::string url;
    bool cancelled;
  };
  const Case cases[] = {
      {WindowKind::Main, "https://vellmoor.example/embed/news", true},
      {WindowKind::Main, kLauncherPage, false},
      {WindowKind::Game, "https://vellmoor.example/embed/news", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    FakeNavigationStarting args(c.url, false);
    NavigationTrail navigations;
    std::vector<std::string> handed;
    EXPECT_EQ(on_navigation_starting(c.window, &args, navigations,
                                     [&](std::string url) { handed.push_back(std::move(url)); }),
              S_OK);
    EXPECT_EQ(args.cancel, c.cancelled ? TRUE : FALSE);
    EXPECT_TRUE(handed.empty());
    EXPECT_EQ(args.held(), 0u);
  }
}

// --- The page watch's wiring on a window of its own, with a clock the test moves: which engine
// events reach the core's watch as what, and how its actions reach the view and the window. The
// watch's timelines themselves are the core's table (windows/page_watch_test.cpp). ---

LRESULT CALLBACK watched_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* watch = reinterpret_cast<NativePageWatch*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_SIZE && watch) {
    RECT client{0, 0, 800, 600};
    watch->layout(client);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

class WatchedWindow {
 public:
  static constexpr const char* kStart = "https://vellmoor.example/start";
  static constexpr const char* kCurrent = "https://vellmoor.example/current";
  static constexpr const char* kNext = "https://vellmoor.example/next";

  explicit WatchedWindow(const std::string& label) {
    static const ATOM registered = [] {
      WNDCLASSW window_class{};
      window_class.lpfnWndProc = watched_procedure;
      window_class.hInstance = GetModuleHandleW(nullptr);
      window_class.lpszClassName = L"VellmoorWatchedWindow";
      return RegisterClassW(&window_class);
    }();
    EXPECT_NE(registered, 0);
    // Message-only: it needs no display, and the watch lays out its children as in any window.
    window = CreateWindowExW(0, L"VellmoorWatchedWindow", L"", 0, 0, 0, 800, 600, HWND_MESSAGE,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
    EXPECT_NE(window, nullptr);
    PageActions page;
    page.show = [this](bool shown) { this->shown.push_back(shown); };
    page.load = [this](const std::string& url) { loads.push_back(url); };
    page.remake = [this](const std::string& url) { remakes.push_back(url); };
    page.probe = [this](std::function<void()> answered) { probes.push_back(std::move(answered)); };
    watch = std::make_unique<NativePageWatch>(window, label, kStart, std::move(page),
                                              [this] { return now; });
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(watch.get()));
    // The page the window shows.
    complete(true, COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN, 200);
  }
  ~WatchedWindow() {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    watch.reset();
    DestroyWindow(window);
  }

  // The engine's event; what the watch wrote to its error output is given back.
  std::string fail(COREWEBVIEW2_PROCESS_FAILED_KIND kind,
                   std::optional<COREWEBVIEW2_PROCESS_FAILED_REASON> reason = {}) {
    FakeProcessFailed args(kind, reason);
    ::testing::internal::CaptureStderr();
    watch->on_process_failed(&args);
    EXPECT_EQ(args.held(), 0u);
    return ::testing::internal::GetCapturedStderr();
  }
  // A navigation of `navigating` ends; the view's source is `kCurrent` whatever it was.
  std::string complete(bool success, COREWEBVIEW2_WEB_ERROR_STATUS status, int http_status = 0,
                       const std::string& navigating = kCurrent) {
    FakeNavigationCompleted args(success, status, http_status);
    ::testing::internal::CaptureStderr();
    watch->on_navigation_completed(&args, navigating, kCurrent);
    EXPECT_EQ(args.held(), 0u);
    return ::testing::internal::GetCapturedStderr();
  }
  std::string command(WORD id) {
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(watch->on_command(id));
    return ::testing::internal::GetCapturedStderr();
  }
  std::string timer(UINT_PTR id) {
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(watch->on_timer(id));
    return ::testing::internal::GetCapturedStderr();
  }

  const WatchDisplay& showing() const { return watch->showing(); }
  bool message() const { return !showing().message.empty(); }
  bool question() const { return showing().hang_bar; }
  RECT page() const { return watch->layout(RECT{0, 0, 800, 600}); }

  HWND window = nullptr;
  double now = 1000.0;
  std::vector<bool> shown;
  std::vector<std::string> loads;             // navigations of the view
  std::vector<std::string> remakes;           // new views, with the page each loads
  std::vector<std::function<void()>> probes;  // the page's answers, for the test to give
  std::unique_ptr<NativePageWatch> watch;
};

constexpr auto kExited = COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED;
constexpr auto kBrowserExited = COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED;
constexpr auto kUnresponsive = COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE;
constexpr auto kOutOfMemory = COREWEBVIEW2_PROCESS_FAILED_REASON_OUT_OF_MEMORY;
constexpr std::string_view kGameReloaded = "The game stopped unexpectedly and was loaded again.";

TEST(ProcessFailed, EachKindAndReasonReachesTheWatchAsTheEndItIs) {
  enum class Then { Nothing, Load, Remake, Ask };
  struct Case {
    COREWEBVIEW2_PROCESS_FAILED_KIND kind;
    std::optional<COREWEBVIEW2_PROCESS_FAILED_REASON> reason;
    Then then;
    std::string_view said;
  };
  const Case cases[] = {
      {kExited, {}, Then::Load, "the page's web process crashed; loading the page again"},
      // A process killed from outside is a crash.
      {kExited, COREWEBVIEW2_PROCESS_FAILED_REASON_TERMINATED, Then::Load,
       "the page's web process crashed; loading the page again"},
      {kExited, kOutOfMemory, Then::Ask,
       "the page's web process went over its memory limit; showing a message"},
      // The browser process takes the view with it: only a new view shows the page again.
      {kBrowserExited, {}, Then::Remake, "the browser process crashed; loading the page again"},
      // Helper and frame processes leave the page standing.
      {COREWEBVIEW2_PROCESS_FAILED_KIND_FRAME_RENDER_PROCESS_EXITED, {}, Then::Nothing, ""},
      {COREWEBVIEW2_PROCESS_FAILED_KIND_GPU_PROCESS_EXITED, {}, Then::Nothing, ""},
      {COREWEBVIEW2_PROCESS_FAILED_KIND_UTILITY_PROCESS_EXITED, {}, Then::Nothing, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.kind << " "
                 << c.reason.value_or(COREWEBVIEW2_PROCESS_FAILED_REASON_UNEXPECTED));
    WatchedWindow watched("game");
    const std::string said = watched.fail(c.kind, c.reason);
    EXPECT_EQ(said, c.said.empty() ? "" : "window `game`: " + std::string(c.said) + "\n");
    // The page it was showing, in the view or in a new one.
    EXPECT_EQ(watched.loads, c.then == Then::Load
                                 ? std::vector<std::string>{WatchedWindow::kCurrent}
                                 : std::vector<std::string>{});
    EXPECT_EQ(watched.remakes, c.then == Then::Remake
                                   ? std::vector<std::string>{WatchedWindow::kCurrent}
                                   : std::vector<std::string>{});
    EXPECT_EQ(watched.shown, c.then == Then::Ask ? std::vector<bool>{false} : std::vector<bool>{});
    EXPECT_EQ(watched.message(), c.then == Then::Ask);
    const bool noted = c.then == Then::Load || c.then == Then::Remake;
    EXPECT_EQ(watched.showing().note, noted ? kGameReloaded : "");
    // The note's bar takes its room above the page.
    EXPECT_EQ(watched.page().top, noted ? 40 : 0);
  }
}

TEST(ProcessFailed, ThePlayersButtonsAndComingForwardReachTheWatch) {
  WatchedWindow watched("game");
  watched.fail(kExited);
  EXPECT_EQ(watched.command(kCloseNote), "");
  EXPECT_EQ(watched.showing(), WatchDisplay{});
  EXPECT_EQ(watched.page().top, 0);

  watched.fail(kExited);
  ASSERT_TRUE(watched.message());
  EXPECT_EQ(watched.showing().button, "Load the game again");
  EXPECT_EQ(watched.shown, std::vector<bool>{false});
  EXPECT_EQ(watched.command(kReloadPage), "");
  EXPECT_EQ(watched.loads.back(), WatchedWindow::kCurrent);
  EXPECT_EQ(watched.shown, (std::vector<bool>{false, true}));
  EXPECT_FALSE(watched.message());

  // Ended again within the minute; the window brought forward loads its page.
  watched.fail(kExited);
  ::testing::internal::CaptureStderr();
  watched.watch->revive();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "window `game`: brought forward; loading its page again\n");
  EXPECT_EQ(watched.loads.size(), 3u);
  EXPECT_FALSE(watched.message());
  EXPECT_FALSE(watched.watch->on_command(0x1234));
  EXPECT_FALSE(watched.watch->on_timer(0x1234));
}

TEST(ProcessFailed, AViewThatCouldNotBeMadeAgainLeavesTheMessageWhoseButtonMakesItAgain) {
  WatchedWindow watched("game");
  watched.fail(kBrowserExited);
  ASSERT_EQ(watched.remakes.size(), 1u);
  watched.watch->on_view_remade(false);
  EXPECT_EQ(watched.showing().message, "The page could not be shown again.");
  watched.command(kReloadPage);
  EXPECT_EQ(watched.remakes.size(), 2u);
  EXPECT_TRUE(watched.loads.empty());
  // Made: the next end of its page navigates the new view.
  watched.watch->on_view_remade(true);
  watched.now += 120;
  watched.fail(kExited);
  EXPECT_EQ(watched.loads, std::vector<std::string>{WatchedWindow::kCurrent});
  EXPECT_EQ(watched.remakes.size(), 2u);
}

TEST(ProcessFailed, AHungPageIsAskedAboutOnTheTicksAndItsButtonsAreThePlayers) {
  WatchedWindow watched("game");
  // The engine's first word: not yet asked.
  EXPECT_EQ(watched.fail(kUnresponsive), "");
  EXPECT_FALSE(watched.question());
  watched.now += kHangPatience;
  EXPECT_EQ(watched.timer(kHangTick), "window `game`: the page is not responding\n");
  EXPECT_TRUE(watched.question());
  EXPECT_EQ(watched.page().top, 40);

  EXPECT_EQ(watched.command(kWait), "");
  EXPECT_FALSE(watched.question());
  EXPECT_EQ(watched.page().top, 0);
  watched.now += kHangPatience;
  watched.timer(kHangTick);
  EXPECT_TRUE(watched.question());

  // Reloading: the page it was showing is navigated to, which takes the view from the hung page.
  EXPECT_EQ(watched.command(kReloadHung), "window `game`: ending the hung page to load it again\n");
  EXPECT_EQ(watched.loads, std::vector<std::string>{WatchedWindow::kCurrent});
  EXPECT_FALSE(watched.question());
}

// A move to a monitor of another scale: the bar grows with it, and the page makes room.
TEST(ProcessFailed, TheBarTakesTheSizeOfTheWindowsScale) {
  WatchedWindow watched("main");
  watched.fail(kUnresponsive);
  watched.now += kHangPatience * 2;
  watched.timer(kHangTick);
  ASSERT_TRUE(watched.question());
  const auto page_top_at = [&](UINT dpi) {
    watched.watch->on_dpi_changed(dpi);
    return watched.page().top;
  };
  EXPECT_EQ(page_top_at(96), 40);
  EXPECT_EQ(page_top_at(192), 80);
  EXPECT_EQ(page_top_at(144), 60);
  EXPECT_EQ(page_top_at(96), 40);
}

TEST(ProcessFailed, AHungPageIsAskedOneScriptAtATimeAndItsAnswerIsTheWordThatItAnswers) {
  WatchedWindow watched("game");
  watched.fail(kUnresponsive);
  watched.now += kHangPatience;
  watched.timer(kHangTick);
  ASSERT_TRUE(watched.question());
  // One question to the page at a time, however long it stays hung.
  watched.fail(kUnresponsive);
  watched.timer(kHangTick);
  ASSERT_EQ(watched.probes.size(), 1u);
  // It answers: the bar goes and the page has its room back; no more ticks ask anything.
  watched.probes.front()();
  EXPECT_FALSE(watched.question());
  EXPECT_EQ(watched.page().top, 0);
  watched.now += 10 * kHangPatience;
  watched.timer(kHangTick);
  EXPECT_FALSE(watched.question());
  EXPECT_EQ(watched.probes.size(), 1u);

  // An answer to a page since reloaded says nothing about the page now.
  watched.fail(kUnresponsive);
  ASSERT_EQ(watched.probes.size(), 2u);
  const auto stale = watched.probes.back();
  watched.now += kHangPatience;
  watched.timer(kHangTick);
  watched.command(kReloadHung);
  watched.fail(kUnresponsive);
  ASSERT_EQ(watched.probes.size(), 3u);
  watched.now += kHangPatience;
  watched.timer(kHangTick);
  ASSERT_TRUE(watched.question());
  stale();
  EXPECT_TRUE(watched.question());
  watched.probes.back()();
  EXPECT_FALSE(watched.question());

  // Over a message no script is sent: no page stands to answer.
  watched.fail(kExited);
  watched.fail(kExited);
  ASSERT_TRUE(watched.message());
  watched.fail(kUnresponsive);
  EXPECT_EQ(watched.probes.size(), 3u);
}

// --- The environment shared by the windows of one data folder ---

TEST(EnvironmentSlots, AllWindowsOfADeadEnvironmentGetOneNewEnvironment) {
  FakeEnvironment first, second;
  EnvironmentSlots slots;
  const std::wstring folder = L"C:\\profile";
  std::vector<EnvironmentReady> started;  // each making of an environment, to finish
  auto start = [&](EnvironmentReady settle) { started.push_back(std::move(settle)); };
  std::vector<ICoreWebView2Environment*> launcher, game;
  auto into = [](std::vector<ICoreWebView2Environment*>& got) {
    return [&got](Result<ComPtr<ICoreWebView2Environment>> made) {
      got.push_back(made ? made->get() : nullptr);
    };
  };

  // Both windows start together: one environment, handed to both.
  slots.get(folder, into(launcher), start);
  slots.get(folder, into(game), start);
  ASSERT_EQ(started.size(), 1u);
  started[0](ComPtr<ICoreWebView2Environment>(&first));
  EXPECT_EQ(launcher, std::vector<ICoreWebView2Environment*>{&first});
  EXPECT_EQ(game, std::vector<ICoreWebView2Environment*>{&first});

  // Its browser process ends: every window hears of it, and each makes its view again once.
  slots.forget(folder, &first);
  slots.get(folder, into(launcher), start);
  slots.forget(folder, &first);
  slots.get(folder, into(game), start);
  ASSERT_EQ(started.size(), 2u);
  started[1](ComPtr<ICoreWebView2Environment>(&second));
  EXPECT_EQ(launcher.back(), &second);
  EXPECT_EQ(game.back(), &second);
  // Heard late, the old end leaves the new environment standing.
  slots.forget(folder, &first);
  slots.get(folder, into(game), start);
  EXPECT_EQ(started.size(), 2u);
  EXPECT_EQ(game.back(), &second);

  // One that could not be made is tried again.
  slots.forget(folder, &second);
  slots.get(folder, into(launcher), start);
  ASSERT_EQ(started.size(), 3u);
  started[2](Error{"no runtime"});
  EXPECT_EQ(launcher.back(), nullptr);
  slots.forget(folder, nullptr);
  slots.get(folder, into(launcher), start);
  EXPECT_EQ(started.size(), 4u);
  started[3](ComPtr<ICoreWebView2Environment>(&first));
  EXPECT_EQ(launcher.back(), &first);
  // Nothing is held past the slots and the makings that fill them.
  slots = EnvironmentSlots{};
  started.clear();
  EXPECT_EQ(first.held(), 0u);
  EXPECT_EQ(second.held(), 0u);
}

constexpr auto kReset = COREWEBVIEW2_WEB_ERROR_STATUS_CONNECTION_RESET;

TEST(NavigationCompleted, WhichEndsOfALoadTheWindowAnswersWithItsOwnMessage) {
  struct Case {
    const char* label;
    bool success;
    COREWEBVIEW2_WEB_ERROR_STATUS status;
    int http_status;
    bool message;
  };
  const Case cases[] = {
      {"game", true, COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN, 200, false},
      {"game", false, kReset, 0, true},
      {"game", false, COREWEBVIEW2_WEB_ERROR_STATUS_HOST_NAME_NOT_RESOLVED, 0, true},
      {"game", false, COREWEBVIEW2_WEB_ERROR_STATUS_DISCONNECTED, 0, true},
      {"game", false, COREWEBVIEW2_WEB_ERROR_STATUS_TIMEOUT, 0, true},
      {"game", false, COREWEBVIEW2_WEB_ERROR_STATUS_CANNOT_CONNECT, 0, true},
      {"game", false, COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_EXPIRED, 0, true},
      {"game", false, COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_COMMON_NAME_IS_INCORRECT, 0, true},
      // The website's own error page: it answered.
      {"game", false, COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN, 503, false},
      {"game", false, kReset, 502, false},
      // Given up for another navigation, or for want of credentials: the engine's handling.
      {"game", false, COREWEBVIEW2_WEB_ERROR_STATUS_OPERATION_CANCELED, 0, false},
      {"game", false, COREWEBVIEW2_WEB_ERROR_STATUS_VALID_AUTHENTICATION_CREDENTIALS_REQUIRED, 0,
       false},
      {"lobby", false, kReset, 0, true},
      // The launcher's page comes from inside the program.
      {"main", false, kReset, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.label << " " << c.status << " " << c.http_status);
    WatchedWindow watched(c.label);
    const std::string said = watched.complete(c.success, c.status, c.http_status);
    EXPECT_EQ(watched.message(), c.message);
    EXPECT_EQ(said.find("could not be loaded") != std::string::npos, c.message) << said;
    EXPECT_EQ(watched.shown, c.message ? std::vector<bool>{false} : std::vector<bool>{});
    if (!c.message) continue;
    EXPECT_EQ(watched.showing().button, kTryAgain);
    const bool insecure =
        c.status == COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_EXPIRED ||
        c.status == COREWEBVIEW2_WEB_ERROR_STATUS_CERTIFICATE_COMMON_NAME_IS_INCORRECT;
    EXPECT_EQ(watched.showing().message.starts_with("Can't connect securely"), insecure);
  }
}

// The view's source still names the page before the one that failed: the failed navigation's
// own address is what the window tries again, by the player's button and by its timer.
TEST(NavigationCompleted, TheAddressThatFailedIsTriedAgainUntilThePageLoads) {
  WatchedWindow watched("game");
  watched.watch->on_navigation_started(WatchedWindow::kNext);
  EXPECT_EQ(watched.complete(false, kReset, 0, WatchedWindow::kNext),
            "window `game`: the page could not be loaded (web error status 10); showing a "
            "message and trying again in 5 s\n");
  EXPECT_EQ(watched.command(kReloadPage),
            "window `game`: trying to load the page again (the player asked)\n");
  EXPECT_NE(watched.complete(false, kReset, 0, WatchedWindow::kNext).find("trying again in 10 s"),
            std::string::npos);
  EXPECT_NE(watched.timer(kLoadRetry).find("(by itself)"), std::string::npos);
  EXPECT_EQ(watched.loads, (std::vector<std::string>{WatchedWindow::kNext, WatchedWindow::kNext}));
  EXPECT_TRUE(watched.message());
  EXPECT_EQ(watched.shown, std::vector<bool>{false});

  // The website answers: the page comes back.
  EXPECT_EQ(
      watched.complete(true, COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN, 200, WatchedWindow::kNext),
      "window `game`: the page loaded\n");
  EXPECT_FALSE(watched.message());
  EXPECT_EQ(watched.shown, (std::vector<bool>{false, true}));
  EXPECT_EQ(watched.page().top, 0);
}

TEST(NavigationCompleted, ALoadTheEngineRefusesIsAnsweredWithAMessage) {
  WatchedWindow launcher("main");
  launcher.watch->on_load_refused(WatchedWindow::kStart);
  EXPECT_EQ(launcher.showing().message, "The page could not be loaded.");
  EXPECT_EQ(launcher.showing().button, "Try again");
  launcher.command(kReloadPage);
  EXPECT_EQ(launcher.loads, std::vector<std::string>{WatchedWindow::kStart});

  WatchedWindow game("game");
  ::testing::internal::CaptureStderr();
  game.watch->on_load_refused(WatchedWindow::kNext);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "window `game`: the page could not be loaded (the engine refused it); showing a "
            "message and trying again in 5 s\n");
  game.timer(kLoadRetry);
  EXPECT_EQ(game.loads, std::vector<std::string>{WatchedWindow::kNext});
}

}  // namespace
}  // namespace vellmoor::win32
