/*
 * Keeps the outcomes by prefix and the callbacks waiting for a change; setting any outcome posts
 * all of them, whichever address they wait for, and one that still finds a hold has to register
 * again.
 */
#include "network.h"

#include <map>
#include <utility>
#include <vector>

#include "loop.h"

namespace stand_in {

namespace {

// Loop thread only.
std::map<std::string, NetworkOutcome>& outcomes() {
  // Allocated once and not freed, so no destructor runs at exit.
  static auto* const all = new std::map<std::string, NetworkOutcome>;
  return *all;
}

std::vector<std::function<void()>>& waiting() {
  static auto* const all = new std::vector<std::function<void()>>;
  return *all;
}

}  // namespace

void set_network_outcome(std::string prefix, NetworkOutcome outcome) {
  outcomes()[std::move(prefix)] = outcome;
  for (auto& again : std::exchange(waiting(), {})) post(std::move(again));
}

void when_network_changes(std::function<void()> again) {
  waiting().push_back(std::move(again));
}

NetworkOutcome network_outcome(const std::string& uri) {
  const NetworkOutcome* best = nullptr;
  std::size_t best_length = 0;
  for (const auto& [prefix, outcome] : outcomes()) {
    if (uri.starts_with(prefix) && (!best || prefix.size() > best_length)) {
      best = &outcome;
      best_length = prefix.size();
    }
  }
  return best ? *best : NetworkOutcome{};
}

}  // namespace stand_in
