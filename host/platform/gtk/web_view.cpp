/*
 * Builds a configured web view and connects its pages to the host. Scripts go into a content
 * manager first, the view is then created around that manager with its context and policies, and
 * settings, permissions and the window's origin and kind follow. Messages come back through the
 * manager's signal, which passes each text to the wiring's callback together with the view.
 * run_page_script() is the way in the other direction.
 */
#include "platform/gtk/web_view.h"

#include "platform/gtk/engine_options.h"
#include "platform/gtk/permissions.h"
#include "platform/gtk/web_context.h"

namespace vellmoor::gtk {

namespace {

void apply_settings(WebKitWebView* view, const WindowConfig& config) {
  WebKitSettings* settings = webkit_web_view_get_settings(view);
  webkit_settings_set_enable_developer_extras(settings, config.devtools.value_or(false));
  webkit_settings_set_enable_javascript(settings, !config.javascript_disabled);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  // Without a configured user agent the engine keeps its own.
  if (config.user_agent) webkit_settings_set_user_agent(settings, config.user_agent->c_str());
  // Transparency wins over a background colour when both are configured.
  if (config.transparent) {
    GdkRGBA clear{0, 0, 0, 0};
    webkit_web_view_set_background_color(view, &clear);
  } else if (config.background_color) {
    const Color& c = *config.background_color;
    // Scales channels of 0 to 255 to GDK's 0 to 1: 51 becomes 0.2 and 255 becomes 1.
    GdkRGBA rgba{c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0};
    webkit_web_view_set_background_color(view, &rgba);
  }
}

// What the message handler needs, owned by the signal connection. The view is a plain pointer,
// because the view holds the manager that holds this connection, and a reference would close the
// circle.
struct Channel {
  std::function<void(WebKitWebView*, std::string)> on_message;
  WebKitWebView* view;
};

// Only the host's own relay can post here, and it posts texts only.
void on_script_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  auto* channel = static_cast<Channel*>(data);
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  // Other values are dropped, not converted, so the callback sees only what was posted as a
  // string.
  if (!jsc_value_is_string(value)) return;
  gchar* text = jsc_value_to_string(value);
  std::string message = text ? text : "";
  g_free(text);
  channel->on_message(channel->view, std::move(message));
}

// Without a `world` the script runs in the page's own world; with one, page scripts cannot see its
// variables. The two null lists put no limit on the addresses it runs on.
void add_script(WebKitUserContentManager* content, const std::string& source, const char* world) {
  WebKitUserScript* script =
      world ? webkit_user_script_new_for_world(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world,
                                               nullptr, nullptr)
            : webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                     WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, script);
  // The manager holds its own reference, so this one is given up.
  webkit_user_script_unref(script);
}

}  // namespace

WebKitWebView* make_web_view(const WindowConfig& config, const std::string& window_origin,
                             const PageWiring& wiring) {
  WebKitUserContentManager* content = webkit_user_content_manager_new();
  add_script(content, wiring.world_scripts, wiring.world_name.c_str());
  add_script(content, wiring.scripts, nullptr);

  const EngineOptions options = engine_options(config);
  WebKitWebsitePolicies* policies = website_policies_for(options);
  // The context, manager and policies can only be given at construction, so they cannot move to a
  // setter afterwards.
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context",
                                            web_context_for(config), "user-content-manager",
                                            content, "website-policies", policies, nullptr));
  // The view keeps its own references. That is also why `content` can still be used below after
  // its unref.
  g_object_unref(policies);
  g_object_unref(content);
  apply_settings(view, config);
  apply_engine_options(view, config, options);
  answer_permission_requests(view, window_kind(config.label));
  set_window_origin(view, window_origin);
  set_window_kind(view, window_kind(config.label));

  auto* channel = new Channel{wiring.on_message, view};
  // The signal's detail must equal the name registered below: for a channel "bridge" it is
  // "script-message-received::bridge".
  std::string signal = "script-message-received::" + wiring.channel_name;
  g_signal_connect_data(
      content, signal.c_str(), G_CALLBACK(on_script_message), channel,
      [](gpointer data, GClosure*) { delete static_cast<Channel*>(data); }, GConnectFlags(0));
  // Registered after the handler is connected, so no message can arrive unheard.
  webkit_user_content_manager_register_script_message_handler_in_world(
      content, wiring.channel_name.c_str(), wiring.world_name.c_str());
  return view;
}

void run_page_script(WebKitWebView* view, const std::string& script) {
  // No callback is given, so the script's result and its errors are not reported.
  webkit_web_view_evaluate_javascript(view, script.c_str(), static_cast<gssize>(script.size()),
                                      nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace vellmoor::gtk
