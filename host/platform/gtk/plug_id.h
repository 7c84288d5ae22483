// Where WebKitGTK's web process serves a page's accessible tree on the accessibility bus.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vellmoor::gtk {

struct PlugAddress {
  std::string bus_name;     // the web process's unique name, ":1.42"
  std::string object_path;  // its root object, "/org/a11y/..."
};

// Reads the id the engine gives the web view's accessible socket: the bus name, a colon, the
// object path. Nothing for anything else.
std::optional<PlugAddress> read_plug_id(std::string_view id);

}  // namespace vellmoor::gtk
