// What a screen reader hears of a window's web view as a GTK widget.
#pragma once

#include <webkit2/webkit2.h>

#include <string>

namespace vellmoor::gtk {

// Names the web view's own accessible (the object that holds the keyboard focus whenever the
// window gets it and no element of the page has it) after the page's title, and keeps the
// name in step with the title; `window_title` stands in while the page has none. Left to
// itself WebKitGTK leaves that object unnamed, and a screen reader then says nothing useful
// when a window opens, gets the focus back, or Tab leaves the page.
void name_after_page(WebKitWebView* view, const std::string& window_title);

}  // namespace vellmoor::gtk
