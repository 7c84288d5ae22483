/*
 * The window title is kept on the web view itself, so the handler for title changes finds it there
 * without state of its own.
 */
#include "platform/gtk/accessibility.h"

#include <gtk/gtk.h>

#include "windows/accessible_name.h"

namespace vellmoor::gtk {

namespace {

constexpr const char* kWindowTitle = "vellmoor-window-title";

void update_name(WebKitWebView* view) {
  const char* page_title = webkit_web_view_get_title(view);
  const auto* window_title =
      static_cast<const std::string*>(g_object_get_data(G_OBJECT(view), kWindowTitle));
  const std::string name =
      accessible_name(page_title ? page_title : "", window_title ? *window_title : "");
  atk_object_set_name(gtk_widget_get_accessible(GTK_WIDGET(view)), name.c_str());
}

}  // namespace

void name_after_page(WebKitWebView* view, const std::string& window_title) {
  // The view owns this copy and deletes it with itself, so the caller's string need not outlive
  // the call.
  g_object_set_data_full(G_OBJECT(view), kWindowTitle, new std::string(window_title),
                         [](gpointer data) { delete static_cast<std::string*>(data); });
  g_signal_connect(
      view, "notify::title",
      G_CALLBACK(+[](WebKitWebView* view, GParamSpec*, gpointer) { update_name(view); }), nullptr);
  // The signal reports later changes only; this sets the first name.
  update_name(view);
}

}  // namespace vellmoor::gtk
