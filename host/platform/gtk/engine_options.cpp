#include "platform/gtk/engine_options.h"

#include <cstdio>
#include <string>

namespace vellmoor::gtk {

namespace {

constexpr const char* kProfileProxyKey = "vellmoor-profile-proxy";

WebKitFeature* find_feature(WebKitFeatureList* features, const std::string& name) {
  for (gsize i = 0; i < webkit_feature_list_get_length(features); ++i) {
    WebKitFeature* feature = webkit_feature_list_get(features, i);
    if (name == webkit_feature_get_identifier(feature)) return feature;
  }
  return nullptr;
}

void report_unmapped(const WindowConfig& config, const std::string& argument) {
  std::fprintf(stderr, "window `%s`: runtime argument `%s` has no counterpart here, ignored\n",
               config.label.c_str(), argument.c_str());
}

void set_features(WebKitSettings* settings, const WindowConfig& config,
                  const EngineOptions& options) {
  if (options.disabled_features.empty() && options.enabled_features.empty()) return;
  WebKitFeatureList* features = webkit_settings_get_all_features();
  for (bool enabled : {false, true}) {
    for (const std::string& name : enabled ? options.enabled_features : options.disabled_features) {
      if (WebKitFeature* feature = find_feature(features, name)) {
        webkit_settings_set_feature_enabled(settings, feature, enabled);
      } else {
        report_unmapped(config, (enabled ? "--enable-features=" : "--disable-features=") + name);
      }
    }
  }
  webkit_feature_list_unref(features);
}

// The proxy belongs to the profile here, as the runtime's arguments belong to the one browser
// process that all windows of a profile share on Windows: the first window made on a profile
// fixes it, and a later window that asks for another one is told on stderr.
void set_profile_proxy(WebKitWebView* view, const WindowConfig& config,
                       const EngineOptions& options) {
  WebKitWebsiteDataManager* data = webkit_web_view_get_website_data_manager(view);
  if (!data) return;
  std::string wanted = options.proxy.value_or("");
  if (auto* fixed =
          static_cast<std::string*>(g_object_get_data(G_OBJECT(data), kProfileProxyKey))) {
    if (*fixed != wanted)
      std::fprintf(stderr, "window `%s`: its profile already has %s%s; the proxy stays\n",
                   config.label.c_str(), fixed->empty() ? "no proxy" : "the proxy ",
                   fixed->c_str());
    return;
  }
  g_object_set_data_full(G_OBJECT(data), kProfileProxyKey, new std::string(wanted),
                         [](gpointer text) { delete static_cast<std::string*>(text); });
  if (!options.proxy) return;  // the system's proxy settings, as the engine has by default
  WebKitNetworkProxySettings* proxy = webkit_network_proxy_settings_new(wanted.c_str(), nullptr);
  webkit_website_data_manager_set_network_proxy_settings(data, WEBKIT_NETWORK_PROXY_MODE_CUSTOM,
                                                         proxy);
  webkit_network_proxy_settings_free(proxy);
}

}  // namespace

WebKitWebsitePolicies* website_policies_for(const EngineOptions& options) {
  const bool allow = options.autoplay == AutoplayPolicy::Allow;
  return webkit_website_policies_new_with_policies(
      "autoplay", allow ? WEBKIT_AUTOPLAY_ALLOW : WEBKIT_AUTOPLAY_ALLOW_WITHOUT_SOUND, nullptr);
}

void apply_engine_options(WebKitWebView* view, const WindowConfig& config,
                          const EngineOptions& options) {
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  // Autoplay alone leaves an element's play() without a gesture to this setting.
  webkit_settings_set_media_playback_requires_user_gesture(
      settings, options.autoplay != AutoplayPolicy::Allow);
  set_features(settings, config, options);
  set_profile_proxy(view, config, options);
  for (const std::string& argument : options.unmapped) report_unmapped(config, argument);
}

}  // namespace vellmoor::gtk
