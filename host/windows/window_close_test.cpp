/*
 * Feeds WindowClose scripted sequences of events and compares the step it answers after each one.
 * An event is built by a small helper that names it, wraps one call on the machine and holds the
 * expected step. The test then runs each timeline on a machine of its own, so state carries from
 * event to event but not from one timeline to the next.
 */
#include "windows/window_close.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vellmoor {
namespace {

constexpr auto Nothing = CloseStep::Nothing;
constexpr auto EndPage = CloseStep::EndPage;
constexpr auto StopWaiting = CloseStep::StopWaiting;
constexpr auto Destroy = CloseStep::Destroy;

// `what` only labels a failure; `feed` is given the machine when the event's turn comes, so
// building a timeline calls nothing on it.
struct Event {
  const char* what;
  std::function<CloseStep(WindowClose&)> feed;
  CloseStep expected;
};

Event requested(bool page, CloseStep expected) {
  return {page ? "close asked" : "close asked, no page",
          [page](WindowClose& close) { return close.requested(page); }, expected};
}
// own_navigation returns a bool, so it is turned into a step: Nothing when the answer equals
// `own`, Destroy when it does not. As the event expects Nothing, a wrong answer fails the step.
Event blank_starts(std::uint64_t id, bool own) {
  return {"about:blank starts",
          [id, own](WindowClose& close) {
            return close.own_navigation("about:blank", id) == own ? Nothing : Destroy;
          },
          Nothing};
}
// The navigation must not be taken as the close's own: a true answer becomes Destroy, which fails
// the step.
Event other_starts(const char* uri, std::uint64_t id) {
  return {
      "another navigation starts",
      [uri, id](WindowClose& close) { return close.own_navigation(uri, id) ? Destroy : Nothing; },
      Nothing};
}
// `id` ties the end to a start. After blank_starts(7, true), only an end with 7 counts; an end
// with 3 or 9 gives Nothing.
Event ended(std::uint64_t id, bool success, CloseStep expected) {
  return {success ? "a navigation ended well" : "a navigation ended cancelled",
          [id, success](WindowClose& close) { return close.navigation_ended(id, success); },
          expected};
}
Event asks(CloseStep expected) {
  return {"the page asks", [](WindowClose& close) { return close.page_asks(); }, expected};
}
// Gives Destroy whether the page is ending or has asked, and Nothing on an open window.
Event agreed(CloseStep expected) {
  return {"the page agreed", [](WindowClose& close) { return close.page_ended(); }, expected};
}
Event gone(CloseStep expected) {
  return {"the page's process went", [](WindowClose& close) { return close.page_gone(); },
          expected};
}
// Destroys the window only while the page is ending; once the page has asked or stayed, the same
// event gives Nothing.
Event wait_over(CloseStep expected) {
  return {"the wait ran out", [](WindowClose& close) { return close.wait_over(); }, expected};
}

// Each timeline feeds one window's machine in order; every step's answer is checked, and whether
// the window counts as closing at the end.
TEST(WindowClose, TimelinesOfAClose) {
  struct Timeline {
    const char* name;
    std::vector<Event> events;
    // Destroy puts the machine back to open, so only a timeline that stops midway ends as closing.
    bool closing_at_end;
  } timelines[] = {
      {"a window with no page goes at once", {requested(false, Destroy)}, false},
      {"the page ends through the close's own navigation, then the window goes",
       {requested(true, EndPage), blank_starts(7, true), ended(7, true, Destroy)},
       false},
      {"the page keeps the player: the window stays, and the next close asks again",
       {requested(true, EndPage), blank_starts(7, true), ended(7, false, StopWaiting),
        wait_over(Nothing), requested(true, EndPage), blank_starts(8, true),
        ended(8, true, Destroy)},
       false},
      {"a page that never answers: the wait closes the window",
       {requested(true, EndPage), blank_starts(7, true), wait_over(Destroy)},
       false},
      {"a second close while the page ends changes nothing",
       {requested(true, EndPage), requested(true, Nothing), blank_starts(7, true),
        ended(7, true, Destroy)},
       false},
      {"a navigation the page had under way ends cancelled: not the page's answer",
       {requested(true, EndPage), ended(3, false, Nothing), blank_starts(7, true),
        ended(3, false, Nothing), ended(7, true, Destroy)},
       false},
      {"only about:blank is the close's own, and only the first one",
       {requested(true, EndPage), other_starts("https://vellmoor.example/play", 6),
        blank_starts(7, true), blank_starts(9, false), ended(9, true, Nothing),
        ended(7, true, Destroy)},
       false},
      {"an open window lets about:blank through no door of its own",
       {blank_starts(7, false), ended(7, true, Nothing), wait_over(Nothing), agreed(Nothing),
        gone(Nothing)},
       false},
      {"the page's process goes while it ends: nothing left to wait for",
       {requested(true, EndPage), gone(Destroy)},
       false},
      {"the engine's question stands: no wait runs out on the player, who leaves",
       {requested(true, EndPage), asks(StopWaiting), wait_over(Nothing), agreed(Destroy)},
       false},
      {"the engine's question was answered stay, unseen: a later close asks again",
       {requested(true, EndPage), asks(StopWaiting), requested(true, EndPage), wait_over(Destroy)},
       false},
      {"the engine lets the page go without a question",
       {requested(true, EndPage), agreed(Destroy)},
       false},
      {"still closing while the page ends",
       {requested(true, EndPage), blank_starts(7, true)},
       true},
  };
  for (const Timeline& timeline : timelines) {
    WindowClose close;
    int step = 0;
    for (const Event& event : timeline.events) {
      // A mismatch is reported and the timeline goes on, so later steps run from whatever state
      // the machine is then in.
      EXPECT_EQ(event.feed(close), event.expected)
          << timeline.name << ", step " << step << ": " << event.what;
      ++step;
    }
    EXPECT_EQ(close.closing(), timeline.closing_at_end) << timeline.name;
  }
}

}  // namespace
}  // namespace vellmoor
