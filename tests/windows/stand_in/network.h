// What the network does with a navigation to an address no filter matches, as the test sets it
// by address prefix (the longest prefix wins): an error, or an answer with an HTTP status. By
// default every such address answers 200, and nothing ever goes out. The test may also hold the
// answer back, as of a slow server: what waits for it goes on once the prefix's outcome is set
// again without the hold.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/win32/webview2_support.h"

namespace stand_in {

struct NetworkOutcome {
  std::optional<COREWEBVIEW2_WEB_ERROR_STATUS> error;
  int status = 200;
  bool hold = false;
};

// Sets the outcome, and lets what waited for an answer ask again, later.
void set_network_outcome(std::string prefix, NetworkOutcome outcome);
NetworkOutcome network_outcome(const std::string& uri);
// Runs `again` once an outcome is set next, through the loop.
void when_network_changes(std::function<void()> again);

}  // namespace stand_in
