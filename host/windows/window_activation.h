// Which window a second start of the launcher brings forward in the running one.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vellmoor {

// The launcher's own window while it is open; once it was closed on Play, the game's; else the
// first of any other window, in the order given. Nothing when no window is open.
std::optional<std::string> window_to_bring_forward(const std::vector<std::string>& open_labels);

}  // namespace vellmoor
