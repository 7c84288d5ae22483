// Ways around faults of the platform's libraries, each with the condition under which it can go.
#pragma once

#include <webkit2/webkit2.h>

namespace vellmoor::gtk::workarounds {

// WebKitGTK's DMA-BUF renderer draws nothing into the window where no GPU render node is
// available (X servers without DRM, such as Xvfb, and some virtual machines): the window
// stays the toolkit's grey. Without a render node this falls back to WebKit's shared-memory
// renderer, which draws everywhere. It can go once WebKitGTK picks that fallback itself.
void use_a_renderer_that_draws();

// WebKitGTK 2.50 crashes the host (SIGSEGV in a main-loop timer of the engine) soon after a web
// view whose page has used the Fullscreen API is finalized, as when the player closes the game
// window after fullscreen; measured with and without the host's own fullscreen handling. Holding
// one reference to such a view for the rest of the run keeps it from being finalized; the view
// is disposed with its window all the same, so what stays is the bare object. It can go once a
// WebKitGTK release closes such a window without crashing (tests/e2e/test_game_window.py).
void keep_view_after_fullscreen(WebKitWebView* view);

}  // namespace vellmoor::gtk::workarounds
