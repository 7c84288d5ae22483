/*
 * Two tables keyed by method name hold the failures still to be handed out and the completions
 * held back. Releasing a method with a result queues one completion failure for each kept
 * completion before running them, so that each can take its own through take_fault.
 */
#include "faults.h"

#include <deque>
#include <map>
#include <utility>

namespace stand_in {

namespace {

struct Fault {
  HRESULT result;
  int left;
};

// Loop thread only: commands and the host's calls both run there (a call from elsewhere is
// refused before it gets this far).
std::map<std::pair<std::string, FaultPoint>, std::deque<Fault>>& faults() {
  static auto* const all = new std::map<std::pair<std::string, FaultPoint>, std::deque<Fault>>;
  return *all;
}

}  // namespace

void add_fault(std::string method, HRESULT result, int count, FaultPoint where) {
  // A count of zero or less queues nothing, so `left` starts at 1 or more and the countdown in
  // take_fault reaches zero.
  if (count > 0) faults()[{std::move(method), where}].push_back({result, count});
}

std::optional<HRESULT> take_fault(const std::string& method, FaultPoint where) {
  auto found = faults().find({method, where});
  if (found == faults().end() || found->second.empty()) return std::nullopt;
  Fault& next = found->second.front();
  const HRESULT result = next.result;
  // With a count of 2, the first call leaves 1 and the second removes the entry, uncovering the
  // next fault queued.
  if (--next.left == 0) found->second.pop_front();
  return result;
}

namespace {

std::map<std::string, std::deque<std::function<void()>>>& held() {
  static auto* const all = new std::map<std::string, std::deque<std::function<void()>>>;
  return *all;
}

}  // namespace

void hold_completions(std::string method) {
  // The key alone marks the method as held, even with an empty queue; holding it again keeps what
  // is already queued.
  held()[std::move(method)];
}

bool keep_if_held(const std::string& method, std::function<void()>& completion) {
  auto found = held().find(method);
  if (found == held().end()) return false;
  found->second.push_back(std::move(completion));
  return true;
}

int release_completions(const std::string& method, std::optional<HRESULT> result) {
  auto found = held().find(method);
  if (found == held().end()) return 0;
  std::deque<std::function<void()>> kept = std::move(found->second);
  // Erased before the completions run, so a completion of this method that comes up meanwhile is
  // not held again.
  held().erase(found);
  const int count = static_cast<int>(kept.size());
  if (result) add_fault(method, *result, count, FaultPoint::Completion);
  for (auto& completion : kept) completion();
  return count;
}

}  // namespace stand_in
