// Whether a window's web view is shown: one answer for the two things that hide it, the window
// being minimised and the page watch's message standing in place of the page. The engine's view,
// a child window, hears nothing of its top window being minimised or restored, so the host tells
// it; and a restore must never show a page that a message stands over.
#pragma once

#include "windows/page_watch.h"

namespace vellmoor {

// `shown` is what the window's page watch shows; `minimised`, whether the window is minimised.
bool view_visible(const WatchDisplay& shown, bool minimised);

}  // namespace vellmoor
