// A window's fullscreen against stand-ins of the runtime's view and controller: the page's
// fullscreen element and F11 carried out on a real window of this thread (message-only, so that
// no display is needed), which covers its monitor without a frame and goes back as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/main_thread.h"
#include "platform/win32/fullscreen.h"
#include "platform/win32/webview2_doubles.h"

namespace vellmoor::win32 {
namespace {

using namespace vellmoor::win32::testing;

// Drives a fake view and controller wired to a real window and checks how that window stands
// afterwards. A test builds a FullscreenWindow, sends page events or keys, and compares the window
// with its monitor or with Facts recorded before. Page events and process failures are checked as
// soon as the call returns, with no message pumping. A key only queues the toggle, so
// run_handed_work must run before the result is read. The Facts to return to must be taken before
// the first event, since fullscreen changes rect and styles alike.
constexpr auto kKeyDown = COREWEBVIEW2_KEY_EVENT_KIND_KEY_DOWN;
constexpr auto kKeyUp = COREWEBVIEW2_KEY_EVENT_KIND_KEY_UP;
constexpr auto kSystemKeyDown = COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_DOWN;

// Runs what the loop was handed so far: a mark handed over last runs after all of it.
void run_handed_work() {
  bool marked = false;
  ASSERT_TRUE(run_on_main([&] { marked = true; }));
  // The limit turns a mark that never runs into a failed test instead of a hang; the steady clock
  // keeps it unaffected by changes of the system time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!marked && std::chrono::steady_clock::now() < deadline) {
    // No handles are waited for, only messages. The 100 ms limit lets the loop look at the
    // deadline again even when nothing arrives.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  // In a helper, ASSERT returns from the helper alone: the test is marked as failed, but the
  // caller goes on with its next line.
  ASSERT_TRUE(marked);
}

// How the window stands, as any program reads it.
struct Facts {
  RECT rect{};
  // A client rectangle starts at 0,0, so its right and bottom are the width and height of the
  // content.
  RECT client{};
  RECT normal{};  // where it goes when it is restored
  LONG_PTR style = 0;
  LONG_PTR extended_style = 0;
  bool maximized = false;
};

Facts facts_of(HWND window) {
  Facts facts;
  GetWindowRect(window, &facts.rect);
  GetClientRect(window, &facts.client);
  WINDOWPLACEMENT placement{};
  // The system requires the length to be set before the call; without it GetWindowPlacement fails
  // and the normal position stays zero.
  placement.length = sizeof(placement);
  GetWindowPlacement(window, &placement);
  facts.normal = placement.rcNormalPosition;
  facts.style = GetWindowLongPtrW(window, GWL_STYLE);
  facts.extended_style = GetWindowLongPtrW(window, GWL_EXSTYLE);
  facts.maximized = IsZoomed(window);
  return facts;
}

// RECT is a plain C struct without a comparison. This one is visible to code in this namespace but
// not to gtest's own templates, so rectangles are compared inside EXPECT_TRUE and not with
// EXPECT_EQ.
bool operator==(const RECT& a, const RECT& b) {
  return EqualRect(&a, &b);
}

// Where a maximised window lies is the system's to choose when it maximises it (a message-only
// window's differs between two maximisings); its size, its frame and where it is restored to
// are the window's own.
::testing::AssertionResult same_place(const Facts& now, const Facts& before) {
  // A window that was maximised is compared by size alone. For example, 0,0,800,600 and
  // 10,10,810,610 are both 800 by 600 and count as the same; for a window that was not maximised
  // they differ.
  const bool same_rect =
      before.maximized ? now.rect.right - now.rect.left == before.rect.right - before.rect.left &&
                             now.rect.bottom - now.rect.top == before.rect.bottom - before.rect.top
                       : now.rect == before.rect;
  // Everything but the rectangle must match exactly. The style holds the visible and maximised
  // bits too, so a window that comes back hidden fails here even if its frame is right.
  if (same_rect && now.client == before.client && now.normal == before.normal &&
      now.style == before.style && now.extended_style == before.extended_style &&
      now.maximized == before.maximized)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "rect " << now.rect.left << "," << now.rect.top << "," << now.rect.right << ","
         << now.rect.bottom << " (was " << before.rect.left << "," << before.rect.top << ","
         << before.rect.right << "," << before.rect.bottom << "), style " << std::hex << now.style
         << " (was " << before.style << "), extended " << now.extended_style << " (was "
         << before.extended_style << ")" << std::dec << ", maximised " << now.maximized;
}

// The nearest monitor is used if the window touches none, so there is a rectangle to compare with.
// rcMonitor is the whole monitor, taskbar included, unlike the work area; cbSize must be set
// before the call.
RECT monitor_of(HWND window) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
  return info.rcMonitor;
}

::testing::AssertionResult covers_monitor_without_frame(HWND window) {
  const Facts facts = facts_of(window);
  const RECT monitor = monitor_of(window);
  if (!(facts.rect == monitor))
    return ::testing::AssertionFailure() << "the window does not cover its monitor";
  // A window can have the monitor's outer size and still lose content to a border. The monitor's
  // size is a difference because its corner need not be 0,0: one from 1920 to 3840 needs a client
  // width of 1920.
  if (facts.client.right != monitor.right - monitor.left ||
      facts.client.bottom != monitor.bottom - monitor.top)
    return ::testing::AssertionFailure() << "the content does not fill the monitor: a frame";
  // WS_CAPTION is made of two bits, so a leftover of either one, or of the sizing border, fails
  // the check.
  if (facts.style & (WS_CAPTION | WS_THICKFRAME))
    return ::testing::AssertionFailure() << "the window keeps its frame";
  if (facts.maximized) return ::testing::AssertionFailure() << "the window is still maximised";
  return ::testing::AssertionSuccess();
}

// One window with its view and controller, wired as the shell wires them.
class FullscreenWindow {
 public:
  static constexpr DWORD kFramed = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

  explicit FullscreenWindow(WindowKind kind, DWORD style = kFramed,
                            DWORD extended_style = WS_EX_APPWINDOW) {
    init_main_thread();
    // A window class name can be registered only once per module, and many of these objects are
    // made in one run. The static keeps the first result for all later windows.
    static const ATOM registered = [] {
      WNDCLASSW window_class{};
      window_class.lpfnWndProc = DefWindowProcW;
      window_class.hInstance = GetModuleHandleW(nullptr);
      window_class.lpszClassName = L"VellmoorFullscreenWindow";
      return RegisterClassW(&window_class);
    }();
    EXPECT_NE(registered, 0);
    // The last test relies on the position 120,90 to show that the window has not moved.
    window = CreateWindowExW(extended_style, L"VellmoorFullscreenWindow", L"", style, 120, 90, 800,
                             600, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
    EXPECT_NE(window, nullptr);
    // Shown, as the shell's windows are; a message-only window still draws nothing.
    ShowWindow(window, SW_SHOWNOACTIVATE);
    // The callback captures this object, which therefore must stay where it is while the
    // fullscreen lives. Each script is copied into a string, as the view passed in need not
    // outlast the call.
    fullscreen = std::make_shared<WindowFullscreen>(
        window, kind, [this](std::string_view script) { scripts.emplace_back(script); });
    EXPECT_EQ(wire_fullscreen(&controller, &view, fullscreen), S_OK);
  }
  ~FullscreenWindow() {
    // Released first, while the window handle it was given is still valid and the scripts its
    // callback writes to still exist.
    fullscreen.reset();
    DestroyWindow(window);
  }

  // F11 as the player presses it in the page, the toggle carried out; gives whether the page
  // was spared the key.
  bool press_f11() {
    // The answer is kept before the key is let go and the queue runs, so it is the answer to the
    // press itself.
    const bool handled = controller.key(kKeyDown, VK_F11);
    controller.key(kKeyUp, VK_F11);
    run_handed_work();
    return handled;
  }

  HWND window = nullptr;
  FakeController controller;
  FakeWebView view;
  // Tests reset this pointer to stand for a window that is gone, so the wiring must not be what
  // keeps the object alive.
  std::shared_ptr<WindowFullscreen> fullscreen;
  std::vector<std::string> scripts;  // run in the page
};

TEST(WindowFullscreen, ThePagesFullscreenCoversTheMonitorAndLeavingPutsTheWindowBackAsItWas) {
  struct Case {
    const char* name;
    DWORD style;
    DWORD extended_style;
    bool maximized;
  };
  // The rows differ in what has to be taken off and put back: the frame, the maximised state, the
  // extended edges. The last row has no frame at all, so nothing may be added on the way back.
  const Case cases[] = {
      {"a framed window", FullscreenWindow::kFramed, WS_EX_APPWINDOW, false},
      {"a maximised window", FullscreenWindow::kFramed, WS_EX_APPWINDOW, true},
      {"a window with the frame's edges", FullscreenWindow::kFramed,
       WS_EX_APPWINDOW | WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE, false},
      {"a window without decorations", WS_POPUP | WS_CLIPCHILDREN, WS_EX_TOOLWINDOW, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FullscreenWindow game(WindowKind::Game, c.style, c.extended_style);
    if (c.maximized) ShowWindow(game.window, SW_MAXIMIZE);
    const Facts before = facts_of(game.window);
    // Without this check, a window that failed to maximise would pass the maximised row without
    // testing it.
    ASSERT_EQ(before.maximized, c.maximized);

    game.view.page_fullscreen(true);
    EXPECT_TRUE(covers_monitor_without_frame(game.window));
    // These extended styles draw an edge of their own, apart from the frame bits that
    // covers_monitor_without_frame looks at. The third row starts with two of them set.
    EXPECT_FALSE(facts_of(game.window).extended_style &
                 (WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME));
    EXPECT_TRUE(game.fullscreen->is_fullscreen());

    game.view.page_fullscreen(false);
    EXPECT_TRUE(same_place(facts_of(game.window), before));
    EXPECT_FALSE(game.fullscreen->is_fullscreen());
    EXPECT_TRUE(game.scripts.empty()) << "the page left by itself";
  }
}

// The window's kind limits the key, not the page: F11 does nothing in a Main window, yet the
// page's own fullscreen still covers the monitor.
TEST(WindowFullscreen, TheLauncherWindowFollowsThePageToo) {
  FullscreenWindow launcher(WindowKind::Main);
  const Facts before = facts_of(launcher.window);
  launcher.view.page_fullscreen(true);
  EXPECT_TRUE(covers_monitor_without_frame(launcher.window));
  launcher.view.page_fullscreen(false);
  EXPECT_TRUE(same_place(facts_of(launcher.window), before));
}

TEST(WindowFullscreen, F11IsTakenFromThePageAndTogglesOnlyInTheGameWindowAndAlone) {
  // Taking the key and toggling are separate answers. A repeat of a held F11 is kept from the page
  // but must not toggle, or holding the key would flip the window back and forth.
  struct Case {
    const char* name;
    WindowKind kind;
    COREWEBVIEW2_KEY_EVENT_KIND event;
    UINT key;
    BYTE modifier;  // a key held meanwhile, or 0
    bool repeated;
    bool handled;  // the page does not get the key
    bool toggles;
  };
  const Case cases[] = {
      {"F11 in the game window", WindowKind::Game, kKeyDown, VK_F11, 0, false, true, true},
      {"F11 held down repeats", WindowKind::Game, kKeyDown, VK_F11, 0, true, true, false},
      {"F11 let go", WindowKind::Game, kKeyUp, VK_F11, 0, false, false, false},
      {"F11 as a system key", WindowKind::Game, kSystemKeyDown, VK_F11, 0, false, true, true},
      {"Ctrl+F11", WindowKind::Game, kKeyDown, VK_F11, VK_CONTROL, false, false, false},
      {"Shift+F11", WindowKind::Game, kKeyDown, VK_F11, VK_SHIFT, false, false, false},
      {"Alt+F11", WindowKind::Game, kSystemKeyDown, VK_F11, VK_MENU, false, false, false},
      {"Windows+F11", WindowKind::Game, kKeyDown, VK_F11, VK_LWIN, false, false, false},
      {"Escape is the page's and the engine's", WindowKind::Game, kKeyDown, VK_ESCAPE, 0, false,
       false, false},
      {"F5", WindowKind::Game, kKeyDown, VK_F5, 0, false, false, false},
      {"F11 in the launcher's window", WindowKind::Main, kKeyDown, VK_F11, 0, false, false, false},
      {"F11 in another window", WindowKind::Other, kKeyDown, VK_F11, 0, false, false, false},
  };
  BYTE keys[256] = {};
  // The thread's state of all 256 virtual keys is saved once, as the base for each row and as what
  // is put back after it.
  ASSERT_TRUE(GetKeyboardState(keys));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FullscreenWindow window(c.kind);
    const Facts before = facts_of(window.window);
    BYTE held[256];
    std::copy(std::begin(keys), std::end(keys), held);
    // The high bit marks a key as down. For Ctrl, whose code is 0x11, byte 17 gets 0x80 added and
    // keeps its low toggle bit.
    if (c.modifier) held[c.modifier] |= 0x80;
    ASSERT_TRUE(SetKeyboardState(held));
    const bool handled = window.controller.key(c.event, c.key, c.repeated);
    // Put back before anything is checked: the result is already stored, and a modifier left down
    // would spoil press_f11 below and the rows after this one.
    ASSERT_TRUE(SetKeyboardState(keys));
    EXPECT_EQ(handled, c.handled);
    // The window turns on a later turn of the loop, not while the engine waits for the answer.
    EXPECT_FALSE(window.fullscreen->is_fullscreen());
    run_handed_work();
    EXPECT_EQ(window.fullscreen->is_fullscreen(), c.toggles);
    if (c.toggles) {
      EXPECT_TRUE(covers_monitor_without_frame(window.window));
      // A second press proves that the toggle goes both ways and restores the window.
      EXPECT_TRUE(window.press_f11());
      EXPECT_TRUE(same_place(facts_of(window.window), before));
    } else {
      EXPECT_TRUE(same_place(facts_of(window.window), before));
    }
    // The page never went fullscreen here, so there is nothing to ask it to leave.
    EXPECT_TRUE(window.scripts.empty());
  }
}

// Here the key reaches the host window itself, so on_key_down is called directly with the values
// of a key message, past the controller.
TEST(WindowFullscreen, TheHostWindowsOwnKeyToggles) {
  struct Case {
    const char* name;
    WindowKind kind;
    WPARAM key;
    LPARAM flags;
    bool taken;
    bool toggles;
  };
  // Bit 30 of a key message's flags says that the key was already down. The low bits hold the
  // repeat count, so 1 | kRepeat is 0x40000001: one press, repeating.
  constexpr LPARAM kRepeat = LPARAM(1) << 30;
  const Case cases[] = {
      {"F11 in the game window", WindowKind::Game, VK_F11, 1, true, true},
      {"F11 repeating", WindowKind::Game, VK_F11, 1 | kRepeat, true, false},
      {"Tab on the message's buttons", WindowKind::Game, VK_TAB, 1, false, false},
      {"F11 in the launcher's window", WindowKind::Main, VK_F11, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FullscreenWindow window(c.kind);
    EXPECT_EQ(window.fullscreen->on_key_down(c.key, c.flags), c.taken);
    run_handed_work();
    EXPECT_EQ(window.fullscreen->is_fullscreen(), c.toggles);
  }
}

TEST(WindowFullscreen, F11WhileThePageIsFullscreenAsksThePageToLeaveAndTheWindowFollowsIt) {
  FullscreenWindow game(WindowKind::Game);
  const Facts before = facts_of(game.window);
  game.view.page_fullscreen(true);
  EXPECT_TRUE(game.press_f11());
  // The press sends exactly one script and leaves the window alone; only the page's own event,
  // sent by hand below, brings the window back.
  EXPECT_EQ(game.scripts, std::vector<std::string>{std::string(kEndPageFullscreen)});
  EXPECT_TRUE(covers_monitor_without_frame(game.window)) << "until the page has left";
  game.view.page_fullscreen(false);
  EXPECT_TRUE(same_place(facts_of(game.window), before));
  // The key is the window's own again.
  EXPECT_TRUE(game.press_f11());
  EXPECT_TRUE(covers_monitor_without_frame(game.window));
  // Still one script: with the page out of fullscreen, this press turned the window directly.
  EXPECT_EQ(game.scripts.size(), 1u);
}

TEST(WindowFullscreen, AWindowOpenedFullscreenLeavesByTheKeyToThePlaceItsRecordGave) {
  for (bool maximized : {false, true}) {
    SCOPED_TRACE(maximized ? "maximised" : "not maximised");
    FullscreenWindow game(WindowKind::Game);
    const Facts placed = facts_of(game.window);
    // The argument says how the window is to stand once it leaves fullscreen. The window itself is
    // not maximised beforehand in either round, which is why the checks below treat the two rounds
    // differently.
    game.fullscreen->open_fullscreen(maximized);
    EXPECT_TRUE(covers_monitor_without_frame(game.window));

    // The page's fullscreen comes and goes (Escape), and the window stays as it was opened.
    game.view.page_fullscreen(true);
    EXPECT_TRUE(covers_monitor_without_frame(game.window));
    game.view.page_fullscreen(false);
    EXPECT_TRUE(covers_monitor_without_frame(game.window));
    EXPECT_TRUE(game.scripts.empty());

    EXPECT_TRUE(game.press_f11());
    const Facts left = facts_of(game.window);
    // The maximised bit is masked out because placed was read before any maximising; the bit's
    // effect is checked on its own two lines down.
    EXPECT_EQ(left.style & ~WS_MAXIMIZE, placed.style);
    EXPECT_EQ(left.extended_style, placed.extended_style);
    EXPECT_EQ(left.maximized, maximized);
    // Holds in both rounds: even when the window leaves as maximised, restoring it later must lead
    // to the place it was created at.
    EXPECT_TRUE(left.normal == placed.rect);
    if (!maximized) {
      EXPECT_TRUE(same_place(left, placed));
    }
    EXPECT_TRUE(game.press_f11());
    EXPECT_TRUE(covers_monitor_without_frame(game.window));
  }
}

TEST(WindowFullscreen, AnEndOfThePagesProcessEndsItsFullscreen) {
  // Only an exit of the page's own process or of the browser process ends the fullscreen. A hung
  // page may recover, and frame and GPU processes leave the page in place.
  struct Case {
    COREWEBVIEW2_PROCESS_FAILED_KIND kind;
    bool ends;
  };
  const Case cases[] = {
      {COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED, true},
      {COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED, true},
      {COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE, false},
      {COREWEBVIEW2_PROCESS_FAILED_KIND_FRAME_RENDER_PROCESS_EXITED, false},
      {COREWEBVIEW2_PROCESS_FAILED_KIND_GPU_PROCESS_EXITED, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    FullscreenWindow game(WindowKind::Game);
    const Facts before = facts_of(game.window);
    game.view.page_fullscreen(true);
    game.view.fail(c.kind);
    // No event from the page says that it left, as a dead process cannot send one; the failure
    // alone must turn the window back.
    EXPECT_EQ(game.fullscreen->is_fullscreen(), !c.ends);
    if (c.ends) {
      EXPECT_TRUE(same_place(facts_of(game.window), before));
      // The key belongs to the window again, and asks no page that is gone.
      EXPECT_TRUE(game.press_f11());
      EXPECT_TRUE(game.fullscreen->is_fullscreen());
      EXPECT_TRUE(game.scripts.empty());
    }
  }
}

TEST(WindowFullscreen, AWindowThatIsGoneTakesNothingMoreFromItsView) {
  FullscreenWindow game(WindowKind::Game);
  // One handler of each sort shows that the wiring took place, so the silence checked below is not
  // just the silence of an unwired view.
  EXPECT_EQ(game.view.fullscreen_element_changed.size(), 1u);
  EXPECT_EQ(game.view.process_failed.size(), 1u);
  EXPECT_EQ(game.controller.accelerator_key_pressed.size(), 1u);
  // A toggle already handed to the loop when the window goes.
  EXPECT_TRUE(game.controller.key(kKeyDown, VK_F11));
  // The toggle is queued but has not run, and the native window still exists so that its place can
  // be read. The queued work must cope with finding its target gone.
  game.fullscreen.reset();
  run_handed_work();
  game.view.page_fullscreen(true);
  game.view.fail(COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED);
  // With the fullscreen gone, F11 is no longer taken and goes to the page.
  EXPECT_FALSE(game.controller.key(kKeyDown, VK_F11));
  RECT rect;
  GetWindowRect(game.window, &rect);
  // Still the corner given at creation; a toggle carried out late would have moved the window to
  // its monitor's corner.
  EXPECT_EQ(rect.left, 120);
  EXPECT_EQ(rect.top, 90);
  // Handlers hold nothing of the view or the controller.
  EXPECT_EQ(game.view.held(), 0u);
  EXPECT_EQ(game.controller.held(), 0u);
}

}  // namespace
}  // namespace vellmoor::win32
