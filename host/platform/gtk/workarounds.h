// Ways around faults of the platform's libraries, each with the condition under which it can go.
#pragma once

namespace vellmoor::gtk::workarounds {

// WebKitGTK's DMA-BUF renderer draws nothing into the window where no GPU render node is
// available (X servers without DRM, such as Xvfb, and some virtual machines): the window
// stays the toolkit's grey. Without a render node this falls back to WebKit's shared-memory
// renderer, which draws everywhere. It can go once WebKitGTK picks that fallback itself.
void use_a_renderer_that_draws();

}  // namespace vellmoor::gtk::workarounds
