/*
 * Checks the gate against scripted timelines of calls, answers and navigations. play takes a fresh
 * AnswerGate through one timeline and sorts the answers into those that ran and those that were
 * dropped; the test then compares both lists, order included. An answer still held when the
 * timeline stops appears in neither list, so a gate that fails to release it fails the comparison.
 */
#include "bridge/answer_gate.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace vellmoor {
namespace {

// A timeline of one view: each step is an event, or a call's answer arriving ("answer:<name>"
// from the document current when the call was made at "call:<name>"). What each answer met is
// read from the gate: run at once, held and then run or dropped.
struct Step {
  const char* event;  // call, answer, start, redirect, commit, end, download
  const char* name;   // the call's name, or the navigation's address
  std::uint64_t id = 0;
};

struct Outcome {
  std::vector<std::string> ran, dropped;
};

Outcome play(const std::vector<Step>& steps) {
  AnswerGate gate;
  std::map<std::string, std::uint64_t> callers;
  Outcome outcome;
  auto run_all = [&](const std::vector<HeldAnswer>& answers) {
    for (const HeldAnswer& held : answers) outcome.ran.push_back(held.script);
  };
  auto drop_all = [&](const std::vector<HeldAnswer>& answers) {
    for (const HeldAnswer& held : answers) outcome.dropped.push_back(held.script);
  };
  for (const Step& step : steps) {
    const std::string event = step.event;
    if (event == "call") {
      // Remembered at the call, not at the answer: a commit between the two changes the number,
      // which is how the gate can tell that the caller is gone.
      callers[step.name] = gate.document();
    } else if (event == "answer") {
      // at() throws for an answer without an earlier call, where operator[] would quietly make up
      // document 0.
      const std::uint64_t caller = callers.at(step.name);
      switch (gate.fate(caller)) {
        case AnswerFate::Run:
          outcome.ran.push_back(step.name);
          break;
        case AnswerFate::Hold:
          // The script is just the call's name, so an answer released later is recorded in the
          // same way as one run at once.
          gate.hold({caller, step.name, ""});
          break;
        case AnswerFate::Drop:
          outcome.dropped.push_back(step.name);
          break;
      }
    } else if (event == "start") {
      // A redirect is played as a second start with the same id: the gate then keeps the newer
      // address, which is the one a download has to match.
      gate.navigation_started(step.id, step.name);
    } else if (event == "commit") {
      // Answers given back here belonged to the page that went, so they count as dropped; those
      // given back by an end or a download count as run.
      drop_all(gate.committed());
    } else if (event == "end") {
      run_all(gate.ended(step.id));
    } else if (event == "download") {
      run_all(gate.became_download(step.name));
    } else {
      // A mistyped event fails the test instead of being skipped.
      ADD_FAILURE() << "no such step " << event;
    }
  }
  return outcome;
}

TEST(AnswerGate, AnAnswerRunsOnlyInItsCallersDocument) {
  // Traced for the superseded navigation whose newer one commits: 1 starts and "a" is held, 2
  // starts, the end of 1 leaves 2 under way so nothing is released, and the commit gives "a" back
  // as dropped. In the case after it 2 ends instead, which leaves no navigation under way, so "a"
  // runs.
  const struct {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> ran, dropped;
  } cases[] = {
      {"no navigation", {{"call", "a"}, {"answer", "a"}}, {"a"}, {}},
      {"a navigation starts and commits before the answer",
       {{"call", "a"}, {"start", "x", 1}, {"commit", ""}, {"answer", "a"}},
       {},
       {"a"}},
      {"the answer comes while a navigation is under way, which then commits",
       {{"call", "a"}, {"start", "x", 1}, {"answer", "a"}, {"commit", ""}},
       {},
       {"a"}},
      {"the navigation is cancelled",
       {{"call", "a"}, {"start", "x", 1}, {"answer", "a"}, {"end", "", 1}},
       {"a"},
       {}},
      {"the navigation becomes a download",
       {{"call", "a"},
        {"start", "https://g.test/save", 1},
        {"answer", "a"},
        {"download", "https://g.test/save"}},
       {"a"},
       {}},
      {"a download of another address leaves the navigation under way",
       {{"call", "a"},
        {"start", "https://g.test/next", 1},
        {"answer", "a"},
        {"download", "blob:https://g.test/1"},
        {"commit", ""}},
       {},
       {"a"}},
      {"a redirect to the download's address",
       {{"call", "a"},
        {"start", "https://g.test/get", 1},
        {"start", "https://cdn.test/save", 1},
        {"answer", "a"},
        {"download", "https://cdn.test/save"}},
       {"a"},
       {}},
      {"held answers run in the order they came",
       {{"call", "a"},
        {"call", "b"},
        {"start", "x", 1},
        {"answer", "b"},
        {"answer", "a"},
        {"end", "", 1}},
       {"b", "a"},
       {}},
      {"a superseded navigation's end keeps them waiting for the newer one",
       {{"call", "a"},
        {"start", "x", 1},
        {"answer", "a"},
        {"start", "y", 2},
        {"end", "", 1},
        {"commit", ""}},
       {},
       {"a"}},
      {"a superseded navigation's end, then the newer one's",
       {{"call", "a"},
        {"start", "x", 1},
        {"answer", "a"},
        {"start", "y", 2},
        {"end", "", 1},
        {"end", "", 2}},
       {"a"},
       {}},
      {"the end of a navigation that committed changes nothing",
       {{"start", "x", 1}, {"commit", ""}, {"call", "a"}, {"end", "", 1}, {"answer", "a"}},
       {"a"},
       {}},
      {"a call of the new document is answered there",
       {{"call", "a"},
        {"start", "x", 1},
        {"answer", "a"},
        {"commit", ""},
        {"call", "b"},
        {"answer", "b"}},
       {"b"},
       {"a"}},
      {"a call made while the navigation is under way, from the document still shown",
       {{"start", "x", 1}, {"call", "a"}, {"answer", "a"}, {"end", "", 1}},
       {"a"},
       {}},
  };
  for (const auto& c : cases) {
    const Outcome outcome = play(c.steps);
    // The lists are compared as vectors, so the case that answers "b" before "a" also fails if the
    // gate gives them back in another order.
    EXPECT_EQ(outcome.ran, c.ran) << c.name;
    EXPECT_EQ(outcome.dropped, c.dropped) << c.name;
  }
}

}  // namespace
}  // namespace vellmoor
