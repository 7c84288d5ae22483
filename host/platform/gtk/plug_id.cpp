#include "platform/gtk/plug_id.h"

namespace vellmoor::gtk {

std::optional<PlugAddress> read_plug_id(std::string_view id) {
  // A unique bus name holds no slash, and every object path starts with one.
  const auto split = id.find(":/");
  if (split == std::string_view::npos || split == 0) return std::nullopt;
  return PlugAddress{std::string(id.substr(0, split)), std::string(id.substr(split + 1))};
}

}  // namespace vellmoor::gtk
