/*
 * Checks display_failure_text against a table of environments, comparing the whole line so that
 * wording, order and separators are pinned together. The environment is passed in as a value, so
 * the test neither changes the process's own variables nor needs a display.
 */
#include "platform/gtk/display_failure.h"

#include <gtest/gtest.h>

namespace vellmoor {
namespace {

constexpr const char* kPrefix = "failed to initialize GTK: cannot open display: ";

TEST(DisplayFailure, NamesWhatWasTriedAndWhatWasNot) {
  struct Case {
    // Rows fill this by position: Wayland display, X display, runtime folder, backends. All four
    // have one type, so reordering the struct's fields would still compile and change what the
    // rows mean.
    DisplayEnvironment environment;
    const char* text;
  };
  const std::optional<std::string> unset;
  // Each text is what follows kPrefix: what was tried first, then the reasons for the rest. In
  // "broadway,*" the first name matches neither backend and the "*" then allows both, so the
  // result is the same as with GDK_BACKEND unset.
  const Case cases[] = {
      // A Wayland session whose compositor has gone.
      {{"wayland-9", unset, "/run/user/1000", unset},
       "tried the Wayland socket /run/user/1000/wayland-9 (WAYLAND_DISPLAY); DISPLAY is not set"},
      {{"/tmp/compositor", unset, "/run/user/1000", unset},
       "tried the Wayland socket /tmp/compositor (WAYLAND_DISPLAY); DISPLAY is not set"},
      // Both tried, in GTK's order.
      {{"wayland-0", ":1", "/run/user/1000", unset},
       "tried the Wayland socket /run/user/1000/wayland-0 (WAYLAND_DISPLAY) and the X display :1 "
       "(DISPLAY)"},
      {{unset, ":0", "/run/user/1000", unset},
       "tried the X display :0 (DISPLAY); WAYLAND_DISPLAY is not set"},
      {{unset, unset, "/run/user/1000", unset}, "neither WAYLAND_DISPLAY nor DISPLAY is set"},
      {{"", "", unset, ""}, "neither WAYLAND_DISPLAY nor DISPLAY is set"},
      // Without the runtime folder GTK does not try Wayland at all.
      {{"wayland-1", ":0", unset, unset},
       "tried the X display :0 (DISPLAY); the Wayland display wayland-1 (WAYLAND_DISPLAY) needs "
       "XDG_RUNTIME_DIR, which is not set"},
      // GDK_BACKEND narrows the search.
      {{"wayland-1", ":0", "/run/user/1000", "x11"},
       "tried the X display :0 (DISPLAY); GDK_BACKEND=x11 rules out Wayland"},
      {{"wayland-1", ":0", "/run/user/1000", "wayland"},
       "tried the Wayland socket /run/user/1000/wayland-1 (WAYLAND_DISPLAY); GDK_BACKEND=wayland "
       "rules out X11"},
      {{unset, unset, "/run/user/1000", "x11"},
       "DISPLAY is not set; GDK_BACKEND=x11 rules out Wayland"},
      {{"wayland-1", ":0", "/run/user/1000", "broadway"},
       "GDK_BACKEND=broadway rules out Wayland and X11"},
      {{"wayland-1", ":0", "/run/user/1000", "broadway,*"},
       "tried the Wayland socket /run/user/1000/wayland-1 (WAYLAND_DISPLAY) and the X display :0 "
       "(DISPLAY)"},
      {{"wayland-1", ":0", "/run/user/1000", "x11,wayland"},
       "tried the Wayland socket /run/user/1000/wayland-1 (WAYLAND_DISPLAY) and the X display :0 "
       "(DISPLAY)"},
      // The text stays on one line.
      {{unset, ":0\nforged line", unset, unset},
       "tried the X display :0?forged line (DISPLAY); WAYLAND_DISPLAY is not set"},
  };
  for (const auto& [environment, text] : cases) {
    // The streamed text names the failing row, and EXPECT_EQ lets the rows after it still run.
    EXPECT_EQ(display_failure_text(environment), std::string(kPrefix) + text) << text;
  }
}

}  // namespace
}  // namespace vellmoor
