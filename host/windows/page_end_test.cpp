/*
 * Checks what PageEnds decides each time a page's process ends: reload at once or ask the player.
 * The sequences feed one object per case with ends at given times, since the answer depends on the
 * reloads still on record. The other tests compare whole outcomes, with the text and the page to
 * load, and the button's label for each kind of window.
 */
#include "windows/page_end.h"

#include <gtest/gtest.h>

#include <vector>

namespace vellmoor {
namespace {

using C = PageEndCause;

struct End {
  C cause;
  // Seconds on the clock passed to on_end, not the time since the previous end; within a case they
  // must not go backwards.
  double at;
  bool requested;
  bool reload;  // expected: loaded again by itself
  bool ask;     // expected: the native message with its button
};

TEST(PageEnds, SequencesOfEndsByKindOfWindow) {
  struct Case {
    const char* name;
    WindowKind kind;
    std::vector<End> ends;
  };
  // The limit is a sliding minute that counts reloads, not ends. In the launcher's second case the
  // reloads at 0 and 30 block the one at 59; at 60 the first is exactly 60 seconds old and drops
  // out, so the page reloads. At 89 those at 30 and 60 block again, and at 90 the one at 30 is
  // gone. Ends that were answered by asking leave no record.
  const Case cases[] = {
      {"the launcher comes back twice, then asks",
       WindowKind::Main,
       {{C::Crashed, 0, false, true, false},
        {C::Crashed, 5, false, true, false},
        {C::Crashed, 10, false, false, true},
        {C::Crashed, 11, false, false, true}}},
      {"the launcher comes back again once the ends are a minute old",
       WindowKind::Main,
       {{C::Crashed, 0, false, true, false},
        {C::Crashed, 30, false, true, false},
        {C::Crashed, 59, false, false, true},
        {C::Crashed, 60, false, true, false},
        {C::Crashed, 89, false, false, true},
        {C::Crashed, 90, false, true, false}}},
      {"the launcher over its memory limit comes back too",
       WindowKind::Main,
       {{C::OutOfMemory, 0, false, true, false},
        {C::OutOfMemory, 1, false, true, false},
        {C::OutOfMemory, 2, false, false, true}}},
      {"the game reloads by itself once a minute",
       WindowKind::Game,
       {{C::Crashed, 0, false, true, false},
        {C::Crashed, 20, false, false, true},
        {C::Crashed, 59.9, false, false, true},
        {C::Crashed, 60, false, true, false}}},
      {"a game over its memory limit waits for the player",
       WindowKind::Game,
       {{C::OutOfMemory, 0, false, false, true}, {C::Crashed, 1, false, true, false}}},
      {"the host's own reloads of a hung page never count",
       WindowKind::Game,
       {{C::Stopped, 0, true, true, false},
        {C::Stopped, 1, true, true, false},
        {C::Crashed, 2, false, true, false},
        {C::Stopped, 3, true, true, false}}},
      {"a stop the host did not ask for waits for the player",
       WindowKind::Game,
       {{C::Stopped, 0, false, false, true}}},
      {"any other window is treated as the game's",
       WindowKind::Other,
       {{C::Crashed, 0, false, true, false}, {C::Crashed, 1, false, false, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageEnds ends(c.kind);
    for (const End& end : c.ends) {
      SCOPED_TRACE(end.at);
      PageEndOutcome outcome = ends.on_end(end.cause, end.requested, end.at);
      EXPECT_EQ(outcome.reload, end.reload);
      EXPECT_EQ(outcome.ask, end.ask);
      // Exactly one of the two must be set, or the window would do nothing or do both.
      EXPECT_NE(outcome.reload, outcome.ask);
      if (outcome.ask) {
        // Only a question must have text: the launcher reloads with an empty note.
        EXPECT_FALSE(outcome.note.empty());
      }
    }
  }
}

TEST(PageEnds, WhatThePlayerIsToldAndWhatIsLoaded) {
  struct Case {
    WindowKind kind;
    C cause;
    PageEndOutcome outcome;
  };
  const Case cases[] = {
      {WindowKind::Main, C::Crashed, {true, false, PageToLoad::Start, ""}},
      {WindowKind::Game,
       C::Crashed,
       {true, false, PageToLoad::Same, "The game stopped unexpectedly and was loaded again."}},
      {WindowKind::Game,
       C::OutOfMemory,
       {false, true, PageToLoad::Same,
        "The game ran out of memory and was stopped, so that it would not slow down the "
        "computer."}},
      {WindowKind::Game, C::Stopped, {false, true, PageToLoad::Same, "The game was stopped."}},
      {WindowKind::Other,
       C::OutOfMemory,
       {false, true, PageToLoad::Same,
        "The page ran out of memory and was stopped, so that it would not slow down the "
        "computer."}},
  };
  for (const Case& c : cases) {
    // A new object has its full allowance, so the crashes here show the reload outcome, and the
    // other causes ask because of the cause, not because reloads ran out.
    PageEnds ends(c.kind);
    EXPECT_EQ(ends.on_end(c.cause, false, 0), c.outcome) << static_cast<int>(c.kind);
  }
  // The messages after the reloads run out.
  PageEnds launcher(WindowKind::Main);
  // Ends at the same instant each count: both reloads have age 0, stay on record and use up the
  // launcher's two, so the third end asks.
  launcher.on_end(C::Crashed, false, 0);
  launcher.on_end(C::Crashed, false, 0);
  EXPECT_EQ(launcher.on_end(C::Crashed, false, 0),
            (PageEndOutcome{false, true, PageToLoad::Start,
                            "The launcher stopped working several times in a row."}));
  // The game is allowed a single reload a minute, so its second crash already asks.
  PageEnds game(WindowKind::Game);
  game.on_end(C::Crashed, false, 0);
  EXPECT_EQ(game.on_end(C::Crashed, false, 0),
            (PageEndOutcome{false, true, PageToLoad::Same, "The game stopped unexpectedly."}));
}

TEST(PageEnds, ButtonTextByKind) {
  EXPECT_EQ(reload_button_text(WindowKind::Main), "Try again");
  EXPECT_EQ(reload_button_text(WindowKind::Game), "Load the game again");
  EXPECT_EQ(reload_button_text(WindowKind::Other), "Load the page again");
}

}  // namespace
}  // namespace vellmoor
