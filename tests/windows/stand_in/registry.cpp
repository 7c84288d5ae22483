/*
 * Keeps two tables under one mutex: a count of live objects per type name, and the text of each
 * open deferral by id. Objects and deferrals are entered when made and removed when gone, and the
 * leftover report reads what remains. Each function that touches the tables takes the lock itself,
 * so none may call another while holding it: the mutex is not recursive.
 */
#include "registry.h"

#include <mutex>

#include "text.h"

namespace stand_in {

namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::string, long> live;
  std::map<long, std::string> deferrals;
  long next_deferral = 0;
};

// Never destroyed: the host may release its last objects while the process ends, after this
// library's own static objects would be gone.
Registry& registry() {
  static Registry* const all = new Registry;
  return *all;
}

}  // namespace

void count_made(const char* type) {
  std::lock_guard lock(registry().mutex);
  ++registry().live[type];
}

void count_gone(const char* type) {
  std::lock_guard lock(registry().mutex);
  auto found = registry().live.find(type);
  // A type whose count reaches zero is removed, so the table names only types still alive. A type
  // never counted is ignored.
  if (found != registry().live.end() && --found->second == 0) registry().live.erase(found);
}

std::map<std::string, long> live_objects() {
  std::lock_guard lock(registry().mutex);
  return registry().live;
}

long deferral_taken(std::string what) {
  std::lock_guard lock(registry().mutex);
  // Ids start at 1 and are not reused.
  const long id = ++registry().next_deferral;
  registry().deferrals[id] = std::move(what);
  return id;
}

void deferral_completed(long id) {
  std::lock_guard lock(registry().mutex);
  // Erasing an unknown id, or the same one twice, changes nothing.
  registry().deferrals.erase(id);
}

std::vector<std::string> pending_deferrals() {
  std::lock_guard lock(registry().mutex);
  std::vector<std::string> all;
  // The map is sorted by id, so the list runs in the order the deferrals were taken.
  for (const auto& [id, what] : registry().deferrals) all.push_back(what);
  return all;
}

void report_leftovers(const char* alive_when, const char* deferral_when) {
  // Both loops walk copies, so the lock is not held while writing to stderr.
  for (const auto& [type, count] : live_objects())
    write_stderr("stand-in: " + std::to_string(count) + " " + type + " " + alive_when);
  for (const std::string& what : pending_deferrals())
    write_stderr("stand-in: the deferral of " + what + " was " + deferral_when);
}

}  // namespace stand_in
