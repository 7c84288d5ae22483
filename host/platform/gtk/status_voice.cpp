#include "platform/gtk/status_voice.h"

#include <string>

#include "bridge/page_scripts.h"
#include "windows/status_announcement.h"

namespace vellmoor::gtk {

namespace {

constexpr const char* kHandler = "vellmoorStatus";

// Orca (43) presents no live region of a WebKitGTK page, whatever its politeness, and WebKitGTK
// tells of no change in a region that no client has read yet. It does present a native info bar
// when one is shown. This script, in the host's world (out of the page's reach), reports the text
// of a live status region whenever it changes after the page has loaded; what the page shows
// while it loads is where the player starts, not news.
constexpr const char* kWatchScript = R"JS((() => {
  const REGIONS = '[role="status"], [aria-live="polite"], [aria-live="assertive"]';
  const handler = window.webkit.messageHandlers.vellmoorStatus;
  let loaded = false;
  const regionOf = (node) => {
    const element = node.nodeType === Node.ELEMENT_NODE ? node : node.parentElement;
    return element ? element.closest(REGIONS) : null;
  };
  new MutationObserver((records) => {
    if (!loaded) return;
    const changed = new Set();
    for (const record of records) {
      const region = regionOf(record.target);
      if (region) changed.add(region);
    }
    for (const region of changed) handler.postMessage(String(region.textContent));
  }).observe(document, { subtree: true, childList: true, characterData: true });
  document.addEventListener("DOMContentLoaded", () => { loaded = true; }, { once: true });
})();)JS";

struct Voice {
  GtkWidget* note;
  std::string last;
};

void on_status(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  auto* voice = static_cast<Voice*>(data);
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  if (!jsc_value_is_string(value)) return;
  gchar* text = jsc_value_to_string(value);
  auto said = status_announcement(text ? text : "", voice->last);
  g_free(text);
  if (!said) return;
  voice->last = *said;
  // A message that comes while another window is in front is not news there.
  GtkWidget* top = gtk_widget_get_toplevel(voice->note);
  if (!GTK_IS_WINDOW(top) || !gtk_window_is_active(GTK_WINDOW(top))) return;
  atk_object_set_name(gtk_widget_get_accessible(voice->note), said->c_str());
  gtk_widget_hide(voice->note);
  gtk_widget_show(voice->note);
}

}  // namespace

GtkWidget* announce_status_lines(WebKitWebView* view, GtkWidget* content) {
  GtkWidget* overlay = gtk_overlay_new();
  gtk_container_add(GTK_CONTAINER(overlay), content);
  // Nothing to see: an empty, transparent label in a corner that takes no input; only its
  // accessible object, an info bar named after the message, is of use.
  GtkWidget* note = gtk_label_new("");
  gtk_widget_set_halign(note, GTK_ALIGN_START);
  gtk_widget_set_valign(note, GTK_ALIGN_START);
  gtk_widget_set_opacity(note, 0.0);
  gtk_widget_set_no_show_all(note, TRUE);
  atk_object_set_role(gtk_widget_get_accessible(note), ATK_ROLE_INFO_BAR);
  gtk_overlay_add_overlay(GTK_OVERLAY(overlay), note);
  gtk_overlay_set_overlay_pass_through(GTK_OVERLAY(overlay), note, TRUE);

  WebKitUserContentManager* manager = webkit_web_view_get_user_content_manager(view);
  const std::string world(kHostWorldName);
  WebKitUserScript* script = webkit_user_script_new_for_world(
      kWatchScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, world.c_str(), nullptr, nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
  const std::string signal = std::string("script-message-received::") + kHandler;
  g_signal_connect_data(
      manager, signal.c_str(), G_CALLBACK(on_status), new Voice{note, {}},
      [](gpointer data, GClosure*) { delete static_cast<Voice*>(data); }, GConnectFlags(0));
  webkit_user_content_manager_register_script_message_handler_in_world(manager, kHandler,
                                                                       world.c_str());
  return overlay;
}

}  // namespace vellmoor::gtk
