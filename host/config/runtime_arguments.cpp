#include "config/runtime_arguments.h"

#include <algorithm>
#include <array>

#include "base/url_origin.h"
#include "base/url_scheme.h"

namespace vellmoor {

namespace {

constexpr std::string_view kDefaultArguments =
    "--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection"
    " --autoplay-policy=no-user-gesture-required";

// Features of the Windows runtime that this engine does not have, so there is nothing to turn
// off: its out-of-process browser UI and PDF viewer UI, and its reputation service for
// downloads and sites. Dropped without a word, unlike names nobody knows.
constexpr std::array<std::string_view, 3> kFeaturesWithoutCounterpart{"msWebOOUI", "msPdfOOUI",
                                                                      "msSmartScreenProtection"};

struct ProxyScheme {
  std::string_view scheme;
  std::string_view default_port;
};
constexpr std::array<ProxyScheme, 2> kProxySchemes{{{"http", "80"}, {"socks5", "1080"}}};

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (!text.empty()) {
    auto end = text.find(separator);
    std::string_view part = text.substr(0, end);
    if (!part.empty()) parts.push_back(part);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return parts;
}

std::vector<std::string_view> switches(std::string_view text) {
  std::vector<std::string_view> found;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && is_space(text[i])) ++i;
    std::size_t start = i;
    while (i < text.size() && !is_space(text[i])) ++i;
    if (i > start) found.push_back(text.substr(start, i - start));
  }
  return found;
}

// A feature named last wins, as on the runtime's own command line.
void set_feature(EngineOptions& options, std::string_view name, bool enabled) {
  if (std::ranges::find(kFeaturesWithoutCounterpart, name) != kFeaturesWithoutCounterpart.end())
    return;
  std::erase(options.disabled_features, name);
  std::erase(options.enabled_features, name);
  (enabled ? options.enabled_features : options.disabled_features).emplace_back(name);
}

std::optional<AutoplayPolicy> autoplay_policy(std::string_view value) {
  if (value == "no-user-gesture-required") return AutoplayPolicy::Allow;
  // Both leave muted media free to start and hold back sound until the player acts.
  if (value == "user-gesture-required" || value == "document-user-activation-required")
    return AutoplayPolicy::AllowWithoutSound;
  return std::nullopt;
}

// "http://host:port" or "socks5://host:port" for a proxy URL, the port defaulting to the
// scheme's own; nothing for any other scheme or a URL without a host.
std::optional<std::string> proxy_address(std::string_view proxy_url) {
  auto scheme = url_scheme(proxy_url);
  if (!scheme) return std::nullopt;
  auto known = std::ranges::find(kProxySchemes, *scheme, &ProxyScheme::scheme);
  if (known == kProxySchemes.end()) return std::nullopt;
  std::string origin = url_origin(proxy_url);
  const std::string prefix = *scheme + "://";
  if (!origin.starts_with(prefix) || origin.size() == prefix.size()) return std::nullopt;
  std::string_view authority = std::string_view(origin).substr(prefix.size());
  if (std::ranges::any_of(authority, is_space)) return std::nullopt;
  // A port follows the last colon that is not inside an IPv6 address's brackets.
  auto colon = authority.rfind(':');
  auto bracket = authority.rfind(']');
  bool has_port =
      colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket);
  if (has_port && colon == 0) return std::nullopt;
  std::string server = prefix + std::string(authority);
  if (!has_port) server += ":" + std::string(known->default_port);
  return server;
}

// The address as given on the switch; a bare "host:port" is an http proxy, as the runtime
// reads it. Lists per scheme ("http=a:1;https=b:2") are not taken.
std::optional<std::string> proxy_server(std::string_view value) {
  if (value.empty() || value.find_first_of(";=") != std::string_view::npos) return std::nullopt;
  std::string url(value);
  if (url.find("://") == std::string::npos) url = "http://" + url;
  return proxy_address(url);
}

}  // namespace

std::optional<std::string> proxy_argument(std::string_view proxy_url) {
  auto address = proxy_address(proxy_url);
  if (!address) return std::nullopt;
  return " --proxy-server=" + *address;
}

std::string runtime_arguments(const WindowConfig& config) {
  if (config.additional_browser_args) return *config.additional_browser_args;
  std::string arguments(kDefaultArguments);
  if (config.proxy_url) {
    if (auto proxy = proxy_argument(*config.proxy_url)) arguments += *proxy;
  }
  return arguments;
}

EngineOptions read_runtime_arguments(std::string_view arguments) {
  EngineOptions options;
  for (std::string_view argument : switches(arguments)) {
    auto equals = argument.find('=');
    std::string_view name = argument.substr(0, equals);
    std::string_view value =
        equals == std::string_view::npos ? std::string_view() : argument.substr(equals + 1);
    if (equals != std::string_view::npos &&
        (name == "--disable-features" || name == "--enable-features")) {
      for (std::string_view feature : split(value, ','))
        set_feature(options, feature, name == "--enable-features");
    } else if (auto policy = name == "--autoplay-policy" ? autoplay_policy(value) : std::nullopt) {
      options.autoplay = *policy;
    } else if (auto proxy = name == "--proxy-server" ? proxy_server(value) : std::nullopt) {
      options.proxy = std::move(proxy);
    } else {
      options.unmapped.emplace_back(argument);
    }
  }
  return options;
}

}  // namespace vellmoor
