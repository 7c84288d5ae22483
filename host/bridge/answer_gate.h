// When a bridge answer may be put into its view. The engine runs a script in the view's current
// document, except that a script given after a top-level navigation has started runs in the
// document that navigation brings: an answer given then would settle a call of the page that
// replaced its caller, which never made it. So the answer waits while a navigation is under way,
// and is decided when that navigation commits a new document (the caller is gone: the answer
// settles nothing) or ends without one (cancelled, failed before it had a document, or turned
// into a download: the caller is still there and gets its answer). An answer for a document that
// is no longer the view's is dropped at once.
//
// One gate per web view, on the loop thread. Documents are counted by the gate itself: the one a
// view shows before its first commit is document 0.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace vellmoor {

enum class AnswerFate {
  Run,   // into the view now: its document is the caller's and nothing is on its way
  Hold,  // until the navigations under way commit or end
  Drop,  // the caller's document is gone
};

struct HeldAnswer {
  std::uint64_t document = 0;  // the caller's, as document() gave it when the call came
  std::string script;          // the answer
  std::string if_lost;         // what settles the call should the page not take the answer
};

class AnswerGate {
 public:
  // The document that calls come from now.
  std::uint64_t document() const { return m_document; }
  bool navigating() const { return !m_navigations.empty(); }

  AnswerFate fate(std::uint64_t caller) const;

  // A top-level navigation the host let through began (a redirect raises it again, with the same
  // id and its new address).
  void navigation_started(std::uint64_t id, std::string address);
  // A top-level navigation's document committed (it is loading): a new document, in which no held
  // answer is run. Gives the answers dropped with their page.
  std::vector<HeldAnswer> committed();
  // A navigation ended without a document of its own (it completed without committing, or was
  // cancelled or superseded). Gives the answers to run now, in the order they came, once no
  // navigation is under way any more.
  std::vector<HeldAnswer> ended(std::uint64_t id);
  // A download started for `address`: the navigation that asked for it becomes the download and
  // commits nothing. Gives the answers to run now, as ended() does.
  std::vector<HeldAnswer> became_download(const std::string& address);

  // Keeps an answer whose fate is Hold.
  void hold(HeldAnswer answer) { m_held.push_back(std::move(answer)); }

 private:
  std::vector<HeldAnswer> release();

  std::uint64_t m_document = 0;
  std::map<std::uint64_t, std::string> m_navigations;  // under way: id -> address
  std::vector<HeldAnswer> m_held;
};

}  // namespace vellmoor
