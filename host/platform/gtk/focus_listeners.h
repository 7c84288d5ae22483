// Whether anyone on the accessibility bus listens for the page's focus.
#pragma once

#include <string_view>

namespace vellmoor::gtk {

// Reads one event a client has registered with the accessibility registry, as the registry
// lists it ("Object:StateChanged:Focused", "Object:", "Window::", "" for everything), and says
// whether it takes in a control getting the focus, the event WebKitGTK's web process sends only
// when some listener has asked for it. Names compare without case and dashes, as the bus's
// clients spell them either way; an empty part takes in everything below it.
bool hears_focus_changes(std::string_view registered_event);

}  // namespace vellmoor::gtk
