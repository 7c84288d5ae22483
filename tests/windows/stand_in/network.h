// What the network does with a navigation to an address no filter matches, as the test sets it
// by address prefix (the longest prefix wins): an error, or an answer with an HTTP status. By
// default every such address answers 200, and nothing ever goes out.
#pragma once

#include <optional>
#include <string>

#include "platform/win32/webview2_support.h"

namespace stand_in {

struct NetworkOutcome {
  std::optional<COREWEBVIEW2_WEB_ERROR_STATUS> error;
  int status = 200;
};

void set_network_outcome(std::string prefix, NetworkOutcome outcome);
NetworkOutcome network_outcome(const std::string& uri);

}  // namespace stand_in
