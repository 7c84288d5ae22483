// The web-engine arguments of a window, and what they come to on an engine that takes settings
// instead of a command line.
//
// A window record describes its engine the way a Chromium-based runtime is started: a command
// line of switches. Unless the record gives its own (`additionalBrowserArgs`, which replaces
// all of them), a window gets the default switches, which let pages play media without a user
// gesture, followed by a proxy switch when the record names a proxy. Reading those switches
// gives the settings this platform's engine has for them; switches it has no counterpart for
// are listed so that the host can say so.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/window_config.h"

namespace vellmoor {

enum class AutoplayPolicy {
  Allow,              // media with sound starts without a gesture, and so does an AudioContext
  AllowWithoutSound,  // only muted media autoplays: the engine's own default
};

struct EngineOptions {
  AutoplayPolicy autoplay = AutoplayPolicy::AllowWithoutSound;
  std::vector<std::string> disabled_features, enabled_features;  // by the engine's names
  std::optional<std::string> proxy;   // "http://host:port" or "socks5://host:port"
  std::vector<std::string> unmapped;  // switches, or feature names, with no counterpart
};

// The switches of the record, as one text.
std::string runtime_arguments(const WindowConfig& config);

// The proxy switch for a proxy URL: " --proxy-server=http://host:port" for http,
// "...socks5://host:port" for socks5 (the port defaults to the scheme's own); nothing for any
// other scheme or a URL without a host.
std::optional<std::string> proxy_argument(std::string_view proxy_url);

// Switches are separated by ASCII white space; a switch given twice counts as given last.
EngineOptions read_runtime_arguments(std::string_view arguments);

inline EngineOptions engine_options(const WindowConfig& config) {
  return read_runtime_arguments(runtime_arguments(config));
}

}  // namespace vellmoor
