#include "windows/page_end.h"

#include <algorithm>

namespace vellmoor {

namespace {

struct EndRule {
  WindowKind kind;
  int reloads;            // reloads by itself allowed within `period`
  double period;          // seconds
  bool reload_when_full;  // a page stopped at the memory limit is reloaded too
  PageToLoad load;
  std::string_view button;
  std::string_view reloaded;       // note over a page loaded again after a crash
  std::string_view crashed;        // message when the page is not loaded again
  std::string_view out_of_memory;  // the same, for a page stopped at the memory limit
  std::string_view stopped;        // the same, for a page ended through the API by someone else
};

// The launcher's own page is small and needed to start the game, so it comes back by itself a
// few times; a page of the game's may be what ends it, so the player decides after one try.
constexpr EndRule kRules[] = {
    {WindowKind::Main, 2, 60.0, true, PageToLoad::Start, "Try again", "",
     "The launcher stopped working several times in a row.",
     "The launcher ran out of memory several times in a row.", "The launcher was stopped."},
    {WindowKind::Game, 1, 60.0, false, PageToLoad::Same, "Load the game again",
     "The game stopped unexpectedly and was loaded again.", "The game stopped unexpectedly.",
     "The game ran out of memory and was stopped, so that it would not slow down the computer.",
     "The game was stopped."},
    {WindowKind::Other, 1, 60.0, false, PageToLoad::Same, "Load the page again",
     "The page stopped unexpectedly and was loaded again.", "The page stopped unexpectedly.",
     "The page ran out of memory and was stopped, so that it would not slow down the computer.",
     "The page was stopped."},
};

const EndRule& rule_for(WindowKind kind) {
  for (const EndRule& rule : kRules)
    if (rule.kind == kind) return rule;
  return kRules[std::size(kRules) - 1];
}

}  // namespace

std::string_view reload_button_text(WindowKind kind) {
  return rule_for(kind).button;
}

PageEndOutcome PageEnds::on_end(PageEndCause cause, bool requested, double now) {
  const EndRule& rule = rule_for(m_kind);
  // The host ended the page to load it again: that is no failure of the page.
  if (cause == PageEndCause::Stopped && requested) return {true, false, rule.load, ""};

  std::erase_if(m_reloads, [&](double at) { return now - at >= rule.period; });
  const bool may_reload = static_cast<int>(m_reloads.size()) < rule.reloads &&
                          (cause == PageEndCause::Crashed ||
                           (cause == PageEndCause::OutOfMemory && rule.reload_when_full));
  if (may_reload) {
    m_reloads.push_back(now);
    return {true, false, rule.load, rule.reloaded};
  }
  const std::string_view message = cause == PageEndCause::Crashed       ? rule.crashed
                                   : cause == PageEndCause::OutOfMemory ? rule.out_of_memory
                                                                        : rule.stopped;
  return {false, true, rule.load, message};
}

}  // namespace vellmoor
