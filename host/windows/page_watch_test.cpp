/*
 * Plays timelines of engine events, button presses and timer firings into a PageWatch and compares
 * what it tells the host to do with lists of plain text. `told` turns each WatchActions into such
 * a list, and an empty list means that nothing at all was asked of the host. Steps share one watch
 * per timeline, so each expectation rests on the whole history before it. Time is passed in with
 * each event, so waits of a minute cost nothing. A second test reads the state the host looks at
 * between events.
 */
#include "windows/page_watch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vellmoor {
namespace {

// The first page of the game and lobby windows. Where a timeline commits another address before an
// end, the load that follows shows which of the two came back.
constexpr const char* kStart = "https://vellmoor.example/play";
// Differs from the first page on purpose: after this one is committed, a crash in the game has to
// load it and not `kStart`.
constexpr const char* kLobby = "https://vellmoor.example/lobby";
// An address that fails while the lobby page was the last one shown. The retry must name this one,
// which tells the failed address apart from the shown one.
constexpr const char* kRealm = "https://vellmoor.example/realm";
constexpr const char* kLauncher = "vellmoor://localhost/index.html";

// The player's texts are spelled out here, so a change of wording in the rules fails the timelines
// until it is made here too. They are std::string and not char pointers because the tables join
// them with `+` to literals.
const std::string kGameReloaded = "The game stopped unexpectedly and was loaded again.";
// Follows a second end soon after a reload. In the game's timeline the crash at 1 s reloads, the
// one at 30 s shows this, and the one at 91 s reloads again, more than a minute after both.
const std::string kGameStopped = "The game stopped unexpectedly.";
// The game gets this at its first end for memory, with no reload before it. The launcher, ended
// for the same cause, is loaded again instead.
const std::string kGameFull =
    "The game ran out of memory and was stopped, so that it would not slow down the computer.";
// The launcher is allowed more than the game: crashes at 1 s and 10 s each reload it, and the one
// at 20 s brings this text. In the next timeline the ends are at 0, 10 and 60 s, and the last
// still reloads, so an end a full minute old no longer counts.
const std::string kLauncherStopped = "The launcher stopped working several times in a row.";
// The waits that go with this message grow with each failure in a row: 5, 10, 20, 30 and again 30
// s. A committed load starts the row over, so the failure at 20 s, after the commit at 18 s, waits
// 5 s again.
const std::string kUnreachable =
    "Can't reach the Vellmoor servers. Check your internet connection.\n"
    "The game loads by itself as soon as the servers answer.";
// Answers an Insecure failure. It comes third in a row of failures and waits 20 s, so a change in
// the kind of failure does not restart the growing wait. Since its text differs from the one
// standing, the display is sent again.
const std::string kInsecure =
    "Can't connect securely to the Vellmoor servers, so the game was not loaded.\n"
    "Someone on this network may be trying to intercept the connection, or the computer's "
    "date may be wrong. The launcher keeps trying.";
// The wording for the `lobby` window, whose kind is not the game's. The Abandoned and Other
// failures before it in that timeline bring no message, because neither was refused and the
// engine's own handling stands.
const std::string kPageUnreachable =
    "Can't reach this page's website. Check your internet connection.\n"
    "The page loads by itself as soon as the website answers.";

// The actions, one text each, in the order the host carries them out.
std::vector<std::string> told(const WatchActions& actions) {
  // Text is compared instead of the structs so that a mismatch prints as readable lines. The order
  // of the entries counts in the comparison.
  std::vector<std::string> said;
  // Set when the event changed what stands. A second failure with the same message therefore adds
  // no entry here, though its timer and log do.
  if (const auto& shown = actions.display) {
    if (!shown->message.empty()) {
      said.push_back("message: " + shown->message + " [" + shown->button + "]");
    } else {
      // A bare `page` is an entry of its own: it says the display changed to a page with nothing
      // over it, as when the hang bar or the note goes away.
      std::string page = "page";
      if (!shown->note.empty()) page += " + note: " + shown->note;
      if (shown->hang_bar) page += " + hang bar";
      said.push_back(page);
    }
  }
  // The cast cuts off fractions, so 5.0 reads as `timer 5 s`. Keep adds no entry, so a step that
  // lists no timer text also checks that the timer was left alone.
  if (actions.timer == TimerCommand::Arm)
    said.push_back("timer " + std::to_string(static_cast<int>(actions.timer_seconds)) + " s");
  if (actions.timer == TimerCommand::Disarm) said.push_back("no timer");
  if (!actions.log.empty()) said.push_back("log: " + actions.log);
  // There is no default, so a compiler that checks switches over enums can point here when a
  // command is added.
  switch (actions.command) {
    case PageCommand::Load:
      said.push_back("load " + actions.address);
      break;
    // The address is told for a reload too: the watch fills it with the page it takes to be
    // current, and the timeline checks that it is the lobby page.
    case PageCommand::Reload:
      said.push_back("reload " + actions.address);
      break;
    case PageCommand::Remake:
      said.push_back("remake " + actions.address);
      break;
    case PageCommand::None:
      break;
  }
  return said;
}

struct Step {
  // Counted from the start of the timeline; the test adds a fixed offset. Several steps may share
  // a time, and then their order in the list decides.
  double at;  // seconds
  WatchEvent event;
  // The full list in the order `told` builds it. `{}` checks that the event was ignored or changed
  // only the watch's inner state.
  std::vector<std::string> then;
};

struct Timeline {
  const char* name;
  // Chooses the window's kind and so the rules and texts that apply: the same crash is answered
  // differently for `main` and `game`. It also appears in each log line.
  const char* label;
  const char* start;
  std::vector<Step> steps;
};

// The view outlives this end, so the page comes back with Load. While a new view is being made,
// the same event is ignored.
const WatchEvent kCrash = PageEnded{PageEndCause::Crashed, false};
const WatchEvent kFull = PageEnded{PageEndCause::OutOfMemory, false};
// The view goes with this end, so the answer is Remake, whether it comes at once or from a button
// later. Once ViewRemade reports success, an ordinary crash is answered with Load again, as at 120
// s.
const WatchEvent kBrowserEnd = PageEnded{PageEndCause::Crashed, true};
// The watch has no tick event, so this repeated word is also what moves the hang forward. With a
// patience of p, a hang that starts at 10 s gets its bar from the word at 10 + p. Wait pressed at
// 12 + p takes the bar away, and the word at 12 + 2p brings it back.
const WatchEvent kHung = PageAnswering{false};
const WatchEvent kAnswers = PageAnswering{true};
const WatchEvent kButton = Pressed{PlayerPress::MessageButton};
// Acts like the message's button while a message stands, with its own log line, and does nothing
// over a standing page or while a view is being made.
const WatchEvent kPlay = Pressed{PlayerPress::Play};
const WatchEvent kWait = Pressed{PlayerPress::Wait};
// Has an effect only while the hang bar stands. It also marks the next end as asked for: the
// Stopped end one second later loads the page with no note and does not count as a crash.
const WatchEvent kReload = Pressed{PlayerPress::Reload};
// Ignored unless the watch has its timer armed, so a firing that arrives after a disarm, or under
// the message of an end, changes nothing.
const WatchEvent kTimer = TimerFired{};

// A failure that the engine did not refuse, since `refused` keeps its default of false. The game
// answers it with a message and a timer, the launcher with nothing. Under the message of an end it
// is ignored in either window.
WatchEvent reset(std::string address) {
  return LoadFailed{LoadFailure::Unreachable, std::move(address), "connection reset"};
}

// Each timeline covers one promise to the player, and its steps go on past the main point to check
// the state left behind, such as a late timer or a press on a bar that is gone. Where hangs are
// mixed with fixed times, the patience has to fit them: the answer at patience + 1 comes before
// the hang at 10 s, which holds up to a patience of 9 s.
const std::vector<Timeline>& timelines() {
  // Built on the first call, from inside a test, when the strings and events above are already
  // made. Being static, it outlives the reference that is returned.
  static const std::vector<Timeline> all = {
      {"the launcher comes back twice, then asks; its button loads its first page",
       "main",
       kLauncher,
       {{0, LoadCommitted{kLauncher}, {}},
        {1,
         kCrash,
         {"log: window `main`: the page's web process crashed; loading the page again",
          std::string("load ") + kLauncher}},
        {10,
         kCrash,
         {"log: window `main`: the page's web process crashed; loading the page again",
          std::string("load ") + kLauncher}},
        {20,
         kCrash,
         {"message: " + kLauncherStopped + " [Try again]",
          "log: window `main`: the page's web process crashed; showing a message"}},
        {21, kButton, {"page", std::string("load ") + kLauncher}},
        {22, LoadCommitted{kLauncher}, {}}}},
      {"the launcher's reloads count for a minute, and it comes back out of memory",
       "main",
       kLauncher,
       {{0,
         kCrash,
         {"log: window `main`: the page's web process crashed; loading the page again",
          std::string("load ") + kLauncher}},
        {10,
         kFull,
         {"log: window `main`: the page's web process went over its memory limit; loading the "
          "page again",
          std::string("load ") + kLauncher}},
        {60,
         kCrash,
         {"log: window `main`: the page's web process crashed; loading the page again",
          std::string("load ") + kLauncher}}}},
      {"the game comes back once with a note, then asks; Play loads the page it showed",
       "game",
       kStart,
       {{0, LoadCommitted{kLobby}, {}},
        {1,
         kCrash,
         {"page + note: " + kGameReloaded,
          "log: window `game`: the page's web process crashed; loading the page again",
          std::string("load ") + kLobby}},
        {30,
         kCrash,
         {"message: " + kGameStopped + " [Load the game again]",
          "log: window `game`: the page's web process crashed; showing a message"}},
        {31,
         kPlay,
         {"page", "log: window `game`: brought forward; loading its page again",
          std::string("load ") + kLobby}},
        // A window whose page stands is not loaded again by coming forward.
        {32, kPlay, {}},
        {91,
         kCrash,
         {"page + note: " + kGameReloaded,
          "log: window `game`: the page's web process crashed; loading the page again",
          std::string("load ") + kLobby}},
        {92, Pressed{PlayerPress::CloseNote}, {"page"}}}},
      {"the game out of memory asks at once; a load that ends or fails under the message leaves it",
       "game",
       kStart,
       {{0, LoadCommitted{kStart}, {}},
        {1,
         kFull,
         {"message: " + kGameFull + " [Load the game again]",
          "log: window `game`: the page's web process went over its memory limit; showing a "
          "message"}},
        // What was left of the page that ended fails, or arrives: the game does not load by
        // itself, and the message stands until the player's button.
        {2, reset(kStart), {}},
        {3, LoadCommitted{kStart}, {}},
        {100, kTimer, {}},
        {101, kButton, {"page", std::string("load ") + kStart}}}},
      {"the browser process takes the view: made again once, then asked about",
       "game",
       kStart,
       {{0, LoadCommitted{kLobby}, {}},
        {1,
         kBrowserEnd,
         {"page + note: " + kGameReloaded,
          "log: window `game`: the browser process crashed; loading the page again",
          std::string("remake ") + kLobby}},
        // The view that went says nothing more.
        {1, kCrash, {}},
        {1, reset(kLobby), {}},
        {1, kPlay, {}},
        {2, ViewRemade{true}, {}},
        {3, LoadCommitted{kLobby}, {}},
        {4,
         kBrowserEnd,
         {"message: " + kGameStopped + " [Load the game again]",
          "log: window `game`: the browser process crashed; showing a message"}},
        {5, kButton, {"page", std::string("remake ") + kLobby}},
        {6,
         ViewRemade{false},
         {"message: The page could not be shown again. [Load the game again]"}},
        {7,
         kPlay,
         {"page", "log: window `game`: brought forward; loading its page again",
          std::string("remake ") + kLobby}},
        {8, ViewRemade{true}, {}},
        // The new view stands: the next end of its page navigates it.
        {120,
         kCrash,
         {"page + note: " + kGameReloaded,
          "log: window `game`: the page's web process crashed; loading the page again",
          std::string("load ") + kLobby}}}},
      {"a hung page is asked about after the patience; waiting asks again later; reload",
       "game",
       kStart,
       {{0, LoadCommitted{kLobby}, {}},
        {10, kHung, {}},
        {10 + kHangPatience / 2, kHung, {}},
        {10 + kHangPatience,
         kHung,
         {"page + hang bar", "log: window `game`: the page is not responding"}},
        // Asked once, however often the engine says it again.
        {11 + kHangPatience, kHung, {}},
        {12 + kHangPatience, kWait, {"page"}},
        {12 + kHangPatience, kHung, {}},
        {12 + 2 * kHangPatience,
         kHung,
         {"page + hang bar", "log: window `game`: the page is not responding"}},
        {13 + 2 * kHangPatience,
         kReload,
         {"page", "log: window `game`: ending the hung page to load it again",
          std::string("reload ") + kLobby}},
        // Where the engine ends the hung process to reload it, that end is no failure.
        {14 + 2 * kHangPatience,
         PageEnded{PageEndCause::Stopped, false},
         {"log: window `game`: the page's web process was ended by the host; loading the page "
          "again",
          std::string("load ") + kLobby}}}},
      {"a hung page that answers loses its bar; an end takes the bar away; none over a message",
       "game",
       kStart,
       {{0, kHung, {}},
        {kHangPatience,
         kHung,
         {"page + hang bar", "log: window `game`: the page is not responding"}},
        {kHangPatience + 1, kAnswers, {"page"}},
        {10, kHung, {}},
        {20, kHung, {"page + hang bar", "log: window `game`: the page is not responding"}},
        {21,
         kCrash,
         {"page + note: " + kGameReloaded,
          "log: window `game`: the page's web process crashed; loading the page again",
          std::string("load ") + kStart}},
        {22,
         kCrash,
         {"message: " + kGameStopped + " [Load the game again]",
          "log: window `game`: the page's web process crashed; showing a message"}},
        {23, kHung, {}},
        {40, kHung, {}},
        {41, kReload, {}},
        {41, kWait, {}}}},
      {"an unreachable game is tried again, by the player, the timer and Play, until it loads",
       "game",
       kStart,
       {{0, LoadStarted{kStart}, {}},
        {1,
         LoadFailed{LoadFailure::Unreachable, kStart, "web error status 10"},
         {"message: " + kUnreachable + " [Try again]", "timer 5 s",
          "log: window `game`: the page could not be loaded (web error status 10); showing a "
          "message and trying again in 5 s"}},
        // The message stays while the window tries.
        {2,
         kButton,
         {"no timer", "log: window `game`: trying to load the page again (the player asked)",
          std::string("load ") + kStart}},
        {3,
         reset(kStart),
         {"timer 10 s",
          "log: window `game`: the page could not be loaded (connection reset); showing a message "
          "and trying again in 10 s"}},
        {13,
         kTimer,
         {"log: window `game`: trying to load the page again (by itself)",
          std::string("load ") + kStart}},
        {14,
         LoadFailed{LoadFailure::Insecure, kStart, "bad certificate"},
         {"message: " + kInsecure + " [Try again]", "timer 20 s",
          "log: window `game`: the page could not be loaded (bad certificate); showing a message "
          "and trying again in 20 s"}},
        {15,
         kPlay,
         {"no timer", "log: window `game`: trying to load the page again (brought forward)",
          std::string("load ") + kStart}},
        {16,
         reset(kStart),
         {"message: " + kUnreachable + " [Try again]", "timer 30 s",
          "log: window `game`: the page could not be loaded (connection reset); showing a message "
          "and trying again in 30 s"}},
        {17,
         reset(kStart),
         {"timer 30 s",
          "log: window `game`: the page could not be loaded (connection reset); showing a message "
          "and trying again in 30 s"}},
        // The website answers: the page comes back, and the next failure waits the least again.
        {18, LoadCommitted{kStart}, {"page", "no timer", "log: window `game`: the page loaded"}},
        {19, kTimer, {}},
        {20,
         reset(kStart),
         {"message: " + kUnreachable + " [Try again]", "timer 5 s",
          "log: window `game`: the page could not be loaded (connection reset); showing a message "
          "and trying again in 5 s"}},
        // The page's process ends under the message: the end's message and button take over.
        {21,
         kCrash,
         {"page + note: " + kGameReloaded, "no timer",
          "log: window `game`: the page's web process crashed; loading the page again",
          std::string("load ") + kStart}},
        {22,
         kCrash,
         {"message: " + kGameStopped + " [Load the game again]",
          "log: window `game`: the page's web process crashed; showing a message"}},
        {23, kButton, {"page", std::string("load ") + kStart}}}},
      {"the address that failed is tried again, not the page shown before it",
       "game",
       kStart,
       {{0, LoadCommitted{kLobby}, {}},
        {1, LoadStarted{kRealm}, {}},
        {2,
         reset(kRealm),
         {"message: " + kUnreachable + " [Try again]", "timer 5 s",
          "log: window `game`: the page could not be loaded (connection reset); showing a message "
          "and trying again in 5 s"}},
        {7,
         kTimer,
         {"log: window `game`: trying to load the page again (by itself)",
          std::string("load ") + kRealm}},
        // An engine that does not name the address: the one it started last.
        {8,
         LoadFailed{LoadFailure::Unreachable, "", "web error status 10"},
         {"timer 10 s",
          "log: window `game`: the page could not be loaded (web error status 10); showing a "
          "message and trying again in 10 s"}},
        {9,
         kButton,
         {"no timer", "log: window `game`: trying to load the page again (the player asked)",
          std::string("load ") + kRealm}}}},
      {"what a failure is answered with: the engine's own handling, or a window's own words",
       "lobby",
       kStart,
       {{0, LoadFailed{LoadFailure::Abandoned, kLobby, "cancelled"}, {}},
        {1, LoadFailed{LoadFailure::Other, kLobby, "unknown scheme"}, {}},
        {2,
         LoadFailed{LoadFailure::Unreachable, kLobby, "no route"},
         {"message: " + kPageUnreachable + " [Try again]", "timer 5 s",
          "log: window `lobby`: the page could not be loaded (no route); showing a message and "
          "trying again in 5 s"}}}},
      {"the launcher's page has no failure message of its own; a refused load gets one",
       "main",
       kLauncher,
       {{0, reset(kLauncher), {}},
        {1,
         kCrash,
         {"log: window `main`: the page's web process crashed; loading the page again",
          std::string("load ") + kLauncher}},
        {1,
         LoadFailed{LoadFailure::Other, kLauncher, "refused", true},
         {"message: The page could not be loaded. [Try again]"}},
        {2, kTimer, {}},
        {3, kButton, {"page", std::string("load ") + kLauncher}}}},
      {"a game load the engine refuses is tried again like an unreachable one",
       "game",
       kStart,
       {{0,
         LoadFailed{LoadFailure::Other, kRealm, "the engine refused it", true},
         {"message: " + kUnreachable + " [Try again]", "timer 5 s",
          "log: window `game`: the page could not be loaded (the engine refused it); showing a "
          "message and trying again in 5 s"}},
        {5,
         kTimer,
         {"log: window `game`: trying to load the page again (by itself)",
          std::string("load ") + kRealm}}}},
  };
  return all;
}

TEST(PageWatch, TimelinesOfEventsAndWhatTheWindowDoes) {
  for (const Timeline& timeline : timelines()) {
    SCOPED_TRACE(timeline.name);
    // One watch lives through the whole timeline, so inserting or moving a step can change what
    // later steps should expect.
    PageWatch watch(timeline.label, timeline.start);
    for (std::size_t i = 0; i < timeline.steps.size(); ++i) {
      const Step& step = timeline.steps[i];
      // The index is needed beside the time because steps can share one, as the three at 1 s do
      // after the browser process ends.
      SCOPED_TRACE(::testing::Message() << "step " << i << " at " << step.at << " s");
      // The offset makes the watch's clock start at 1000 and not at 0, so a rule that leaned on
      // the clock's zero instead of on differences would show up. EXPECT_EQ evaluates `on` once
      // and does not stop the loop at a mismatch; later steps then run on whatever state the watch
      // is in.
      EXPECT_EQ(told(watch.on(step.event, 1000 + step.at)), step.then);
    }
  }
}

// What the host asks of the watch between events: the standing display, and whether to keep
// saying that the page is hung.
TEST(PageWatch, TheHangIsWatchedOnlyWhileThePageStandsHung) {
  PageWatch watch("game", kStart);
  // Before any event the page counts as standing but not hung.
  EXPECT_FALSE(watch.watching_hang());
  watch.on(kHung, 0);
  // True from the first word and not from the end of the patience. The host must start repeating
  // the word now, or the watch would not hear of the hang again and could not ask.
  EXPECT_TRUE(watch.watching_hang());
  watch.on(kAnswers, 1);
  EXPECT_FALSE(watch.watching_hang());
  watch.on(kHung, 2);
  // The failure puts a message in place of the page, which drops the hang though the page never
  // answered. Without that the host would go on reporting a page that is covered.
  watch.on(reset(kStart), 3);
  EXPECT_FALSE(watch.watching_hang());
  // The game's failure message and its retry timer come together.
  EXPECT_TRUE(watch.timer_armed());
  EXPECT_EQ(watch.display().button, kTryAgain);
  // The website's answer ends the failed state: it disarms the timer and brings the page back.
  watch.on(LoadCommitted{kStart}, 4);
  EXPECT_FALSE(watch.timer_armed());
  // Compares every field, so a leftover message, button text, note or hang bar would fail here.
  EXPECT_EQ(watch.display(), WatchDisplay{});
}

}  // namespace
}  // namespace vellmoor
