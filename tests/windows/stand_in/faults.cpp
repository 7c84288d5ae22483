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
  if (count > 0) faults()[{std::move(method), where}].push_back({result, count});
}

std::optional<HRESULT> take_fault(const std::string& method, FaultPoint where) {
  auto found = faults().find({method, where});
  if (found == faults().end() || found->second.empty()) return std::nullopt;
  Fault& next = found->second.front();
  const HRESULT result = next.result;
  if (--next.left == 0) found->second.pop_front();
  return result;
}

}  // namespace stand_in
