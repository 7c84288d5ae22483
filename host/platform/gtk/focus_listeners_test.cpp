#include "platform/gtk/focus_listeners.h"

#include <gtest/gtest.h>

namespace vellmoor::gtk {
namespace {

TEST(FocusListeners, WhatTakesInAControlGettingTheFocus) {
  struct Case {
    const char* registered;
    bool hears;
  };
  const Case cases[] = {
      // As the registry lists what Orca and pyatspi ask for.
      {"Object:StateChanged:Focused", true},
      {"Object:StateChanged:focused", true},
      {"object:state-changed:focused", true},
      // Wider registrations take it in.
      {"Object:StateChanged:", true},
      {"Object:StateChanged", true},
      {"Object::", true},
      {"Object:", true},
      {"Object", true},
      {"", true},
      {"::", true},
      // Other events do not.
      {"Object:StateChanged:Selected", false},
      {"Object:StateChanged:FocusedX", false},
      {"Object:StateChanged:Focused:More", false},
      {"Object:ChildrenChanged:Add", false},
      {"Object:PropertyChange:AccessibleName", false},
      {"Window::", false},
      {"Focus:", false},
      {"Document:LoadComplete", false},
      {":StateChanged:Focused", true},  // no kind: every kind
  };
  for (const Case& c : cases) EXPECT_EQ(hears_focus_changes(c.registered), c.hears) << c.registered;
}

}  // namespace
}  // namespace vellmoor::gtk
