#include "platform/gtk/display_failure.h"

#include <string_view>
#include <vector>

namespace vellmoor {

namespace {

// An empty variable counts as unset: GTK and Xlib find nothing to open in it either.
const std::string* named(const std::optional<std::string>& value) {
  return value && !value->empty() ? &*value : nullptr;
}

// GDK_BACKEND is a comma-separated list of backend names, "*" for any; unset, any.
bool backend_allowed(const std::string* backends, std::string_view backend) {
  if (!backends) return true;
  std::string_view rest = *backends;
  while (true) {
    const auto comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    if (item == "*" || item == backend) return true;
    if (comma == std::string_view::npos) return false;
    rest.remove_prefix(comma + 1);
  }
}

// The values come from the environment; a control character in one would break the line.
std::string printable(std::string_view value) {
  std::string out;
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    out += byte < 0x20 || byte == 0x7f ? '?' : c;
  }
  return out;
}

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (const auto& part : parts) {
    if (!out.empty()) out += separator;
    out += part;
  }
  return out;
}

}  // namespace

std::string display_failure_text(const DisplayEnvironment& environment) {
  const std::string* wayland = named(environment.wayland_display);
  const std::string* x = named(environment.x_display);
  const std::string* runtime_dir = named(environment.runtime_dir);
  const std::string* backends = named(environment.backends);
  const bool wayland_allowed = backend_allowed(backends, "wayland");
  const bool x_allowed = backend_allowed(backends, "x11");

  std::vector<std::string> tried;
  std::vector<std::string> untried;
  if (wayland_allowed) {
    if (!wayland) {
      untried.push_back("WAYLAND_DISPLAY is not set");
    } else if (!runtime_dir) {
      // GTK looks for no Wayland socket without the runtime folder, even an absolute one.
      untried.push_back("the Wayland display " + printable(*wayland) +
                        " (WAYLAND_DISPLAY) needs XDG_RUNTIME_DIR, which is not set");
    } else {
      // libwayland takes an absolute name as it is and any other inside the runtime folder.
      const std::string socket = wayland->front() == '/' ? *wayland : *runtime_dir + "/" + *wayland;
      tried.push_back("the Wayland socket " + printable(socket) + " (WAYLAND_DISPLAY)");
    }
  }
  if (x_allowed) {
    if (!x) {
      untried.push_back("DISPLAY is not set");
    } else {
      tried.push_back("the X display " + printable(*x) + " (DISPLAY)");
    }
  }
  if (!wayland_allowed || !x_allowed) {
    const std::string ruled_out = !wayland_allowed && !x_allowed ? "Wayland and X11"
                                  : !wayland_allowed             ? "Wayland"
                                                                 : "X11";
    untried.push_back("GDK_BACKEND=" + printable(*backends) + " rules out " + ruled_out);
  }

  std::string text = "failed to initialize GTK: cannot open display: ";
  if (wayland_allowed && x_allowed && !wayland && !x) {
    return text + "neither WAYLAND_DISPLAY nor DISPLAY is set";
  }
  if (!tried.empty()) {
    text += "tried " + joined(tried, " and ");
    if (!untried.empty()) text += "; ";
  }
  return text + joined(untried, "; ");
}

}  // namespace vellmoor
