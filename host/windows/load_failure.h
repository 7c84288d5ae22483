// What a window of web pages does when its page cannot be loaded at all: the website could not
// be reached, or no secure connection to it could be made. In place of the engine's bare error
// page the player reads what happened, with a button to try again, and the window tries again
// by itself, waiting longer after each failure, so that the page comes back once the website
// answers. A certificate is never accepted on the player's behalf: an insecure connection fails
// like a missing one. A website's own error page (a 502 or a 503) is a page, not a failure.
#pragma once

#include <string_view>

#include "windows/window_kind.h"

namespace vellmoor {

enum class LoadFailure {
  Unreachable,  // no network, a name that does not resolve, refused, reset, timed out
  Insecure,     // the secure connection failed: its certificate or its handshake
  Abandoned,    // cancelled or replaced: another load, a download, a policy decision
  Other,        // nothing the network can mend: an address the engine cannot load at all
};

struct LoadFailureOutcome {
  bool show_message = false;  // the window's own message in place of the engine's page
  std::string_view message;   // what the player reads
  double retry_after = 0;     // seconds until the window tries again by itself; 0 for never
  bool operator==(const LoadFailureOutcome&) const = default;
};

// The text of the button that tries again at once.
inline constexpr std::string_view kTryAgain = "Try again";

// One window's record of the failed loads of its page since it last loaded.
class LoadRetries {
 public:
  explicit LoadRetries(WindowKind kind) : m_kind(kind) {}

  // The page's load failed; whoever started the load, the player or the window.
  LoadFailureOutcome on_failure(LoadFailure failure);

  // A page arrived: the next failure waits the shortest time again.
  void on_loaded() { m_failures = 0; }

 private:
  WindowKind m_kind;
  int m_failures = 0;  // in a row
};

}  // namespace vellmoor
