// The page events of the WebView2 adapter against stand-ins of the runtime's interfaces: the
// engine's context menu trimmed by the core's rule, a frame's navigation judged as the page's,
// and the page's process ending or hanging, carried out by the page watch on a window of its own.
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

// --- ProcessFailed: the page watch on a window of its own, with a clock the test moves ---

LRESULT CALLBACK watched_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* watch = reinterpret_cast<PageWatch*>(GetWindowLongPtrW(window, GWLP_USERDATA));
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

  explicit WatchedWindow(const std::string& label) {
    static const ATOM registered = [] {
      WNDCLASSW window_class{};
      window_class.lpfnWndProc = watched_procedure;
      window_class.hInstance = GetModuleHandleW(nullptr);
      window_class.lpszClassName = L"VellmoorWatchedWindow";
      return RegisterClassW(&window_class);
    }();
    EXPECT_NE(registered, 0);
    // Message-only: it needs no display, and its children are laid out as in any window.
    window = CreateWindowExW(0, L"VellmoorWatchedWindow", L"", 0, 0, 0, 800, 600, HWND_MESSAGE,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
    EXPECT_NE(window, nullptr);
    PageActions page;
    page.show = [this](bool shown) { this->shown.push_back(shown); };
    page.load = [this](const std::string& url) { loads.push_back(url); };
    page.remake = [this](const std::string& url) { remakes.push_back(url); };
    page.probe = [this](std::function<void()> answered) { probes.push_back(std::move(answered)); };
    watch =
        std::make_unique<PageWatch>(window, label, kStart, std::move(page), [this] { return now; });
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(watch.get()));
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
    watch->on_process_failed(&args, kCurrent);
    EXPECT_EQ(args.held(), 0u);
    return ::testing::internal::GetCapturedStderr();
  }
  std::string complete(bool success, COREWEBVIEW2_WEB_ERROR_STATUS status, int http_status = 0) {
    FakeNavigationCompleted args(success, status, http_status);
    ::testing::internal::CaptureStderr();
    watch->on_navigation_completed(&args, kCurrent);
    EXPECT_EQ(args.held(), 0u);
    return ::testing::internal::GetCapturedStderr();
  }
  std::string command(WORD id) {
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(watch->on_command(id, kCurrent));
    return ::testing::internal::GetCapturedStderr();
  }
  std::string tick() {
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(watch->on_timer(kHangTick));
    return ::testing::internal::GetCapturedStderr();
  }

  PageWatch::Showing showing() const { return watch->showing(); }
  bool message() const { return !showing().message.empty(); }
  bool note() const { return !showing().note.empty(); }
  bool question() const { return showing().question; }
  RECT page() const { return watch->layout(RECT{0, 0, 800, 600}); }

  HWND window = nullptr;
  double now = 1000.0;
  std::vector<bool> shown;
  std::vector<std::string> loads;             // navigations of the view
  std::vector<std::string> remakes;           // new views, with the page each loads
  std::vector<std::function<void()>> probes;  // the page's answers, for the test to give
  std::unique_ptr<PageWatch> watch;
};

enum class Then { Nothing, Reload, Ask };

struct Step {
  double at;  // seconds after the first
  COREWEBVIEW2_PROCESS_FAILED_KIND kind;
  std::optional<COREWEBVIEW2_PROCESS_FAILED_REASON> reason;
  Then then;
  std::string_view text;  // the note over the reloaded page, or the message
};

struct EndCase {
  const char* name;
  const char* label;
  std::vector<Step> steps;
};

constexpr auto kExited = COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED;
constexpr auto kBrowserExited = COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED;
constexpr auto kOutOfMemory = COREWEBVIEW2_PROCESS_FAILED_REASON_OUT_OF_MEMORY;
constexpr std::string_view kGameReloaded = "The game stopped unexpectedly and was loaded again.";
constexpr std::string_view kGameCrashed = "The game stopped unexpectedly.";
constexpr std::string_view kLauncherCrashed =
    "The launcher stopped working several times in a row.";

TEST(ProcessFailed, EachEndOfThePageIsCarriedOutAsTheCoreRuleSays) {
  const EndCase cases[] = {
      {"the launcher comes back twice, then asks",
       "main",
       {{0, kExited, {}, Then::Reload, ""},
        {10, kExited, {}, Then::Reload, ""},
        {20, kExited, {}, Then::Ask, kLauncherCrashed}}},
      {"the launcher's reloads count for a minute",
       "main",
       {{0, kExited, {}, Then::Reload, ""},
        {10, kExited, {}, Then::Reload, ""},
        {60, kExited, {}, Then::Reload, ""}}},
      {"the launcher out of memory comes back",
       "main",
       {{0, kExited, kOutOfMemory, Then::Reload, ""}}},
      {"the game comes back once, then asks",
       "game",
       {{0, kExited, {}, Then::Reload, kGameReloaded}, {30, kExited, {}, Then::Ask, kGameCrashed}}},
      {"the game comes back again a minute later",
       "game",
       {{0, kExited, {}, Then::Reload, kGameReloaded},
        {60, kExited, {}, Then::Reload, kGameReloaded}}},
      {"the game out of memory asks at once",
       "game",
       {{0, kExited, kOutOfMemory, Then::Ask,
         "The game ran out of memory and was stopped, so that it would not slow down the "
         "computer."}}},
      {"a process killed from outside is a crash",
       "game",
       {{0, kExited, COREWEBVIEW2_PROCESS_FAILED_REASON_TERMINATED, Then::Reload, kGameReloaded},
        {1, kExited, COREWEBVIEW2_PROCESS_FAILED_REASON_CRASHED, Then::Ask, kGameCrashed}}},
      {"the browser process takes the page with it",
       "game",
       {{0, kBrowserExited, {}, Then::Reload, kGameReloaded},
        {1, kBrowserExited, {}, Then::Ask, kGameCrashed}}},
      {"the launcher's view is made again, then its page's process ends",
       "main",
       {{0, kBrowserExited, {}, Then::Reload, ""},
        {10, kExited, {}, Then::Reload, ""},
        {20, kBrowserExited, {}, Then::Ask, kLauncherCrashed}}},
      {"helper and frame processes leave the page standing",
       "game",
       {{0, COREWEBVIEW2_PROCESS_FAILED_KIND_FRAME_RENDER_PROCESS_EXITED, {}, Then::Nothing, ""},
        {1, COREWEBVIEW2_PROCESS_FAILED_KIND_GPU_PROCESS_EXITED, {}, Then::Nothing, ""},
        {2, COREWEBVIEW2_PROCESS_FAILED_KIND_UTILITY_PROCESS_EXITED, {}, Then::Nothing, ""},
        {3, kExited, {}, Then::Reload, kGameReloaded}}},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    WatchedWindow watched(c.label);
    const double start = watched.now;
    // The launcher loads its first page again, the game the page it was showing.
    const std::string again =
        std::string(c.label) == "main" ? WatchedWindow::kStart : WatchedWindow::kCurrent;
    for (const Step& step : c.steps) {
      SCOPED_TRACE(::testing::Message() << "at " << step.at << " s");
      watched.now = start + step.at;
      const std::size_t loads = watched.loads.size(), remakes = watched.remakes.size(),
                        shown = watched.shown.size();
      // The browser process takes the view with it: only a new view loads the page again.
      const bool view_gone = step.kind == kBrowserExited;
      const std::string said = watched.fail(step.kind, step.reason);
      switch (step.then) {
        case Then::Nothing:
          EXPECT_EQ(watched.loads.size(), loads);
          EXPECT_EQ(watched.remakes.size(), remakes);
          EXPECT_EQ(watched.shown.size(), shown);
          EXPECT_EQ(said, "");
          break;
        case Then::Reload: {
          const auto& asked = view_gone ? watched.remakes : watched.loads;
          EXPECT_EQ(watched.loads.size(), loads + (view_gone ? 0 : 1));
          EXPECT_EQ(watched.remakes.size(), remakes + (view_gone ? 1 : 0));
          ASSERT_FALSE(asked.empty());
          EXPECT_EQ(asked.back(), again);
          EXPECT_EQ(watched.shown, std::vector<bool>(watched.shown.size(), true));
          EXPECT_NE(said.find("window `" + std::string(c.label) + "`: "), std::string::npos)
              << said;
          EXPECT_NE(said.find("loading the page again"), std::string::npos) << said;
          break;
        }
        case Then::Ask:
          EXPECT_EQ(watched.loads.size(), loads);
          EXPECT_EQ(watched.remakes.size(), remakes);
          ASSERT_EQ(watched.shown.size(), shown + 1);
          EXPECT_FALSE(watched.shown.back());
          EXPECT_NE(said.find("window `" + std::string(c.label) + "`: "), std::string::npos)
              << said;
          EXPECT_NE(said.find("showing a message"), std::string::npos) << said;
          break;
      }
      PageWatch::Showing expected;
      if (step.then == Then::Ask) expected.message = step.text;
      if (step.then == Then::Reload) expected.note = step.text;
      if (step.then != Then::Nothing) {
        EXPECT_EQ(watched.showing().message, expected.message);
        EXPECT_EQ(watched.showing().note, expected.note);
        EXPECT_FALSE(watched.question());
        // The note's bar takes its room above the page; the message takes the page's place.
        EXPECT_EQ(watched.page().top, expected.note.empty() ? 0 : 40);
      }
    }
  }
}

TEST(ProcessFailed, TheMessagesButtonAndComingForwardLoadThePageAgain) {
  WatchedWindow watched("game");
  watched.fail(kExited);
  watched.fail(kExited);
  ASSERT_TRUE(watched.message());
  EXPECT_TRUE(watched.watch->on_command(kReloadPage, WatchedWindow::kCurrent));
  EXPECT_EQ(watched.loads.back(), WatchedWindow::kCurrent);
  EXPECT_TRUE(watched.shown.back());
  EXPECT_EQ(watched.showing(), PageWatch::Showing{});

  // Ended again within the minute: asked again; the window brought forward loads its page.
  watched.fail(kExited);
  ASSERT_TRUE(watched.message());
  const std::size_t loads = watched.loads.size();
  ::testing::internal::CaptureStderr();
  watched.watch->revive(WatchedWindow::kCurrent);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("window `game`: brought forward"),
            std::string::npos);
  EXPECT_EQ(watched.loads.size(), loads + 1);
  EXPECT_FALSE(watched.message());
  // A window whose page stands is not reloaded by coming forward.
  watched.watch->revive(WatchedWindow::kCurrent);
  EXPECT_EQ(watched.loads.size(), loads + 1);
}

TEST(ProcessFailed, AViewTheBrowserProcessTookIsMadeAgainByTheButtonAndByComingForward) {
  WatchedWindow watched("game");
  watched.fail(kExited);
  watched.fail(kBrowserExited);
  ASSERT_TRUE(watched.message());
  ASSERT_EQ(watched.loads.size(), 1u);
  EXPECT_TRUE(watched.remakes.empty());
  // The button makes the dead view again rather than navigating it, once.
  EXPECT_TRUE(watched.watch->on_command(kReloadPage, WatchedWindow::kCurrent));
  EXPECT_EQ(watched.remakes, std::vector<std::string>{WatchedWindow::kCurrent});
  EXPECT_EQ(watched.loads.size(), 1u);
  EXPECT_FALSE(watched.message());
  EXPECT_TRUE(watched.shown.back());

  // The new view could not be made: the message again, and its button tries again.
  watched.watch->remake_failed();
  ASSERT_TRUE(watched.message());
  EXPECT_TRUE(watched.watch->on_command(kReloadPage, WatchedWindow::kCurrent));
  EXPECT_EQ(watched.remakes.size(), 2u);

  // The new view stands: the next end of its page navigates it.
  watched.now += 120;
  watched.fail(kExited);
  EXPECT_EQ(watched.loads.size(), 2u);
  EXPECT_EQ(watched.remakes.size(), 2u);

  // Coming forward over the message of a dead view makes it again too.
  watched.fail(kBrowserExited);
  ASSERT_TRUE(watched.message());
  watched.watch->revive(WatchedWindow::kCurrent);
  EXPECT_EQ(watched.remakes.size(), 3u);
  EXPECT_EQ(watched.loads.size(), 2u);
}

TEST(ProcessFailed, TheNoteOverAReloadedPageCanBeClosedAndMakesRoomForThePage) {
  WatchedWindow watched("game");
  watched.fail(kExited);
  ASSERT_TRUE(watched.note());
  EXPECT_EQ(watched.page().top, 40);
  EXPECT_TRUE(watched.watch->on_command(kCloseNote, WatchedWindow::kCurrent));
  EXPECT_FALSE(watched.note());
  EXPECT_EQ(watched.page().top, 0);
}

TEST(ProcessFailed, AHungPageIsAskedAboutAfterThePatienceAndWaitingAsksAgainLater) {
  constexpr auto kUnresponsive = COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE;
  WatchedWindow watched("game");
  // The engine's first word: not yet asked.
  EXPECT_EQ(watched.fail(kUnresponsive), "");
  EXPECT_FALSE(watched.question());
  watched.now += kHangPatience / 2;
  EXPECT_EQ(watched.tick(), "");
  EXPECT_FALSE(watched.question());
  watched.now += kHangPatience;
  EXPECT_NE(watched.tick().find("window `game`: the page is not responding"), std::string::npos);
  EXPECT_TRUE(watched.question());
  EXPECT_EQ(watched.page().top, 40);
  // Asked once, however often the engine says it again.
  EXPECT_EQ(watched.fail(kUnresponsive), "");
  EXPECT_EQ(watched.tick(), "");

  // Waiting: the question goes, and comes back once the page stays hung as long again.
  EXPECT_TRUE(watched.watch->on_command(kWait, WatchedWindow::kCurrent));
  EXPECT_FALSE(watched.question());
  EXPECT_EQ(watched.page().top, 0);
  watched.fail(kUnresponsive);
  EXPECT_FALSE(watched.question());
  watched.now += kHangPatience;
  watched.tick();
  EXPECT_TRUE(watched.question());

  // Reloading: the page it was showing, and the question goes.
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(watched.watch->on_command(kReloadHung, WatchedWindow::kCurrent));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("window `game`: loading the hung page"),
            std::string::npos);
  EXPECT_EQ(watched.loads, std::vector<std::string>{WatchedWindow::kCurrent});
  EXPECT_FALSE(watched.question());
  EXPECT_FALSE(watched.watch->on_command(0x1234, WatchedWindow::kCurrent));
  EXPECT_FALSE(watched.watch->on_timer(0x1234));
}

// A move to a monitor of another scale: the bar grows with it, and the page makes room.
TEST(ProcessFailed, TheBarTakesTheSizeOfTheWindowsScale) {
  constexpr auto kUnresponsive = COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE;
  WatchedWindow watched("main");
  watched.fail(kUnresponsive);
  watched.now += kHangPatience * 2;
  watched.tick();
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

TEST(ProcessFailed, AnEndedPageIsNotAskedAboutAndAnEndTakesTheQuestionAway) {
  constexpr auto kUnresponsive = COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE;
  WatchedWindow watched("game");
  watched.fail(kUnresponsive);
  watched.now += kHangPatience;
  watched.tick();
  ASSERT_TRUE(watched.question());
  // The hung page's process ends: no question over the reloaded page.
  watched.fail(kExited);
  EXPECT_FALSE(watched.question());
  watched.fail(kExited);
  ASSERT_TRUE(watched.message());
  // Over the message no question comes, however long.
  watched.fail(kUnresponsive);
  watched.now += 10 * kHangPatience;
  watched.tick();
  EXPECT_FALSE(watched.question());
  EXPECT_TRUE(watched.message());
}

TEST(ProcessFailed, AHungPageThatAnswersAgainLosesItsBar) {
  constexpr auto kUnresponsive = COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE;
  WatchedWindow watched("game");
  watched.fail(kUnresponsive);
  watched.now += kHangPatience;
  watched.tick();
  ASSERT_TRUE(watched.question());
  // One question to the page at a time, however long it stays hung.
  watched.fail(kUnresponsive);
  watched.tick();
  ASSERT_EQ(watched.probes.size(), 1u);
  // It answers: the bar goes and the page has its room back; no more ticks ask anything.
  watched.probes.front()();
  EXPECT_FALSE(watched.question());
  EXPECT_EQ(watched.page().top, 0);
  watched.now += 10 * kHangPatience;
  watched.tick();
  EXPECT_FALSE(watched.question());
  EXPECT_EQ(watched.probes.size(), 1u);

  // Answering before the patience runs out: never asked.
  watched.fail(kUnresponsive);
  ASSERT_EQ(watched.probes.size(), 2u);
  watched.probes.back()();
  watched.now += 10 * kHangPatience;
  watched.tick();
  EXPECT_FALSE(watched.question());

  // An answer to a page since reloaded says nothing about the page now.
  watched.fail(kUnresponsive);
  ASSERT_EQ(watched.probes.size(), 3u);
  const auto stale = watched.probes.back();
  watched.watch->on_command(kReloadHung, WatchedWindow::kCurrent);
  watched.fail(kUnresponsive);
  ASSERT_EQ(watched.probes.size(), 4u);
  watched.now += kHangPatience;
  watched.tick();
  ASSERT_TRUE(watched.question());
  stale();
  EXPECT_TRUE(watched.question());
  watched.probes.back()();
  EXPECT_FALSE(watched.question());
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
constexpr std::string_view kGameUnreachable =
    "Can't reach the Vellmoor servers. Check your internet connection.\n"
    "The game loads by itself as soon as the servers answer.";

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

TEST(NavigationCompleted, TryAgainAndTheTimerAskAgainUntilThePageLoads) {
  WatchedWindow watched("game");
  EXPECT_NE(watched.complete(false, kReset)
                .find("window `game`: the page could not be loaded "
                      "(web error status 10); showing a message and "
                      "trying again in 5 s"),
            std::string::npos);
  EXPECT_EQ(watched.showing().message, kGameUnreachable);

  // The button tries at once; the message stays while it does.
  EXPECT_NE(watched.command(kReloadPage).find("trying to load the page again (the player asked)"),
            std::string::npos);
  EXPECT_EQ(watched.loads, std::vector<std::string>{WatchedWindow::kCurrent});
  EXPECT_TRUE(watched.message());
  EXPECT_NE(watched.complete(false, kReset).find("trying again in 10 s"), std::string::npos);
  EXPECT_EQ(watched.shown, std::vector<bool>{false});

  // The timer tries by itself, and so does coming forward.
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(watched.watch->on_timer(kLoadRetry));
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("(by itself)"), std::string::npos);
  EXPECT_NE(watched.complete(false, kReset).find("trying again in 20 s"), std::string::npos);
  ::testing::internal::CaptureStderr();
  watched.watch->revive(WatchedWindow::kCurrent);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("(brought forward)"), std::string::npos);
  EXPECT_EQ(watched.loads.size(), 3u);

  // The website answers: the page comes back and the next failure waits the shortest time.
  EXPECT_NE(watched.complete(true, COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN, 200)
                .find("window `game`: the page loaded"),
            std::string::npos);
  EXPECT_FALSE(watched.message());
  EXPECT_EQ(watched.shown, (std::vector<bool>{false, true}));
  EXPECT_EQ(watched.page().top, 0);
  EXPECT_NE(watched.complete(false, kReset).find("trying again in 5 s"), std::string::npos);

  // The page's process ends while the message stands: the end's message and button take over.
  watched.fail(kExited);
  watched.fail(kExited);
  EXPECT_EQ(watched.showing().message, kGameCrashed);
  EXPECT_EQ(watched.showing().button, "Load the game again");
  const std::size_t loads = watched.loads.size();
  EXPECT_EQ(watched.command(kReloadPage).find("trying"), std::string::npos);
  EXPECT_EQ(watched.loads.size(), loads + 1);
}

}  // namespace
}  // namespace vellmoor::win32
