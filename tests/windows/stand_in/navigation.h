// Navigations as the runtime carries them out, each step raised later through the loop thread:
// NavigationStarting (a cancelled one ends there), the page's beforeunload (with the engine's
// question, when the page asks to keep the player), the document's request through the filters
// (or the test's network outcome for an address no filter matches), SourceChanged,
// ContentLoading, the document with the scripts added so far, its sub-resources through the
// filters, and NavigationCompleted once every one is answered.
#pragma once

#include <windows.h>

#include <functional>
#include <set>
#include <string>

namespace stand_in {

struct Navigation {
  UINT64 id = 0;
  std::string uri;
  bool done = false;
  int status = 0;                   // the document's HTTP status
  int pending = 0;                  // sub-resources asked for and not yet answered
  std::set<std::string> requested;  // each address is asked for once per document
};

// A navigation of view `view` to `uri`, the host's (Navigate) or the page's own; a frame's raises
// FrameNavigationStarting and its document's request, and changes nothing else. `started` learns
// whether the navigation was cancelled, once NavigationStarting's handlers returned.
void start_navigation(int view, std::string uri, bool user, bool frame,
                      std::function<void(bool cancelled)> started = {});

// The id of a new navigation, as the runtime gives each: never one given before.
UINT64 next_navigation_id();

}  // namespace stand_in
