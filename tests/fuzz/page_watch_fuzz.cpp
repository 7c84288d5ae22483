// Whatever a window's engine and its player do, and in whatever order: the window is never left
// blank without a message; the retry timer runs only while a message stands; a page that arrived
// while one was on its way clears the message; a view that went is made again at most once for each
// time it went; a load or reload never goes to a view that is being made again; the window tries
// again by itself at the address that failed; the display the host was told is the one the watch
// holds; and each stderr line is one line naming the window.
//
// Input: a first byte choosing the window (the launcher's, the game's, another) and its first
// page; then two bytes an event: the first chooses the event and its details, the second how far
// the clock moves (up to 31.5 s, in half seconds) and which of a few addresses it carries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "windows/page_watch.h"

namespace {

using namespace vellmoor;

constexpr const char* kAddresses[] = {"https://vellmoor.example/play", "https://vellmoor.example/b",
                                      "vellmoor://localhost/index.html", ""};
constexpr const char* kLabels[] = {"main", "game", "lobby", "game"};
constexpr LoadFailure kFailures[] = {LoadFailure::Unreachable, LoadFailure::Insecure,
                                     LoadFailure::Abandoned, LoadFailure::Other};
constexpr PageEndCause kCauses[] = {PageEndCause::Crashed, PageEndCause::OutOfMemory,
                                    PageEndCause::Stopped, PageEndCause::Crashed};
constexpr PlayerPress kPresses[] = {PlayerPress::MessageButton, PlayerPress::Wait,
                                    PlayerPress::Reload,        PlayerPress::CloseNote,
                                    PlayerPress::Play,          PlayerPress::MessageButton,
                                    PlayerPress::Play,          PlayerPress::Reload};

WatchEvent event_of(std::uint8_t what, std::uint8_t detail) {
  const std::string address = kAddresses[(detail >> 6) & 3];
  const unsigned kind = what & 7, more = what >> 3;
  switch (kind) {
    case 0:
      return LoadStarted{address};
    case 1:
      return LoadCommitted{address};
    case 2:
      return LoadFailed{kFailures[more & 3], address, "why", (more & 4) != 0};
    case 3:
      return PageEnded{kCauses[more & 3], (more & 4) != 0};
    case 4:
      return PageAnswering{(more & 1) != 0};
    case 5:
      return Pressed{kPresses[more & 7]};
    case 6:
      return TimerFired{};
    default:
      return ViewRemade{(more & 1) != 0};
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string label = kLabels[data[0] & 3];
  PageWatch watch(label, kAddresses[(data[0] >> 2) % 3]);

  WatchDisplay told;            // what the host was told stands
  bool timer = false;           // the host's timer, as the host was told to set it
  bool page_there = true;       // a page stands in the view, or one is on its way
  bool remaking = false;        // a new view was asked for and is not made yet
  int losses = 0, remakes = 0;  // views that went, and new views asked for
  std::string failed;           // the address the last failure with a message named
  double now = 0;

  for (std::size_t i = 1; i + 1 < size; i += 2) {
    const WatchEvent event = event_of(data[i], data[i + 1]);
    now += (data[i + 1] & 63) / 8.0 * 4;
    const bool was_remaking = remaking, page_was_there = page_there;
    if (std::holds_alternative<TimerFired>(event)) timer = false;  // a timer goes off once

    const WatchActions out = watch.on(event, now);

    if (out.display) told = *out.display;
    fuzz::require(told == watch.display(), "the host is told every change of what stands");
    if (out.timer == TimerCommand::Arm) timer = true;
    if (out.timer == TimerCommand::Disarm) timer = false;
    fuzz::require(timer == watch.timer_armed(), "the host's timer is the one the watch armed");
    fuzz::require(out.timer != TimerCommand::Arm || out.timer_seconds > 0,
                  "an armed timer waits a while");
    if (!out.log.empty())
      fuzz::require(out.log.starts_with("window `" + label + "`: ") &&
                        out.log.find('\n') == std::string::npos,
                    "a stderr line is one line naming the window");

    if (was_remaking)
      fuzz::require(out.command == PageCommand::None,
                    "nothing is loaded or made while a new view is being made");
    if (const auto* ended = std::get_if<PageEnded>(&event); ended && !was_remaking) {
      page_there = false;
      if (ended->view_gone) ++losses;
    }
    if (const auto* failure = std::get_if<LoadFailed>(&event); failure && !was_remaking) {
      if (failure->refused) page_there = false;
      if (out.timer == TimerCommand::Arm) failed = failure->address;
    }
    if (const auto* remade = std::get_if<ViewRemade>(&event); remade && was_remaking) {
      remaking = false;
      if (!remade->made) {
        page_there = false;
        ++losses;
      }
    }
    if (out.command == PageCommand::Remake) {
      remaking = true;
      ++remakes;
    }
    fuzz::require(remakes <= losses, "a view is made again at most once each time it went");
    if (out.command != PageCommand::None) page_there = true;

    const bool message = !told.message.empty();
    // A page that arrives while one was on its way clears the message. Under the message of an
    // end none was asked for: what arrives is what was left of the page that ended.
    if (std::holds_alternative<LoadCommitted>(event) && !was_remaking) {
      if (page_was_there) fuzz::require(!message, "a page that arrived clears the message");
      if (!message) page_there = true;
    }
    fuzz::require(message || page_there, "the window is never blank without a message");
    fuzz::require(!timer || message, "the timer runs only while a message stands");
    fuzz::require(!message || (!told.hang_bar && told.note.empty()),
                  "nothing stands over a message");
    fuzz::require(!message || !told.button.empty(), "a message has its button");
    if (std::holds_alternative<TimerFired>(event) && out.command == PageCommand::Load &&
        !failed.empty())
      fuzz::require(out.address == failed, "the window tries again at the address that failed");
  }
  return 0;
}
