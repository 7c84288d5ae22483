// The page's focus, told to a screen reader once the engine has told the accessibility bus
// where the page sits in the window.
#pragma once

#include <webkit2/webkit2.h>

namespace vellmoor::gtk {

// WebKitGTK's web process tells a screen reader nothing of the page's objects, or nothing that
// leads to the window, until the web view's accessible has taken in the page's tree; on a busy
// machine the page can load and put its focus on a control before then, and the screen reader
// hears the window's name and never where the focus is. This waits for the join: the web
// view's socket is filled, then the page's root, asked on the accessibility bus, names its
// parent (which the web process learns from the join itself). Then it focuses the page's
// focused element again from the host's script world, and again each second while a listener
// has asked for focus changes and the bus has carried none from the page (the engine sends a
// control's focus only once the control is known on the bus), ten times at most that it found a
// control to focus. A screen reader that heard it already passes over it. Gives up after a
// minute, or when no accessibility bus answers.
void focus_again_when_tree_joins(WebKitWebView* view);

}  // namespace vellmoor::gtk
