/*
 * Tests whether WebKitGTK's web and network helper programs can be executed, and turns the answer
 * into a Status for start-up. The check runs first and touches no widget. Only when it fails is a
 * modal dialog built, run to its end and destroyed, and the caller gets the error after the player
 * has closed it. A link clicked in the dialog goes to a handler that keeps the dialog running.
 */
#include "platform/gtk/runtime_check.h"

#include <gtk/gtk.h>

#include <string>

namespace vellmoor::gtk {

namespace {

constexpr const char* kRuntimeMissing =
    "Could not find the webview runtime, make sure it is installed";
constexpr const char* kDownloadPage = "https://webkitgtk.org/";

// WebKitGTK starts its web and network processes from this folder; the variable is WebKit's
// own way of pointing it elsewhere.
std::string helper_folder() {
  // A folder named by the variable replaces the built-in one outright; the helpers are not looked
  // for in both.
  if (const char* folder = g_getenv("WEBKIT_EXEC_PATH")) return folder;
  return VELLMOOR_WEBKIT_EXEC_DIR;
}

bool helpers_present() {
  const std::string folder = helper_folder();
  for (const char* helper : {"WebKitWebProcess", "WebKitNetworkProcess"}) {
    gchar* path = g_build_filename(folder.c_str(), helper, nullptr);
    const bool runnable = g_file_test(path, G_FILE_TEST_IS_EXECUTABLE);
    g_free(path);
    if (!runnable) return false;
  }
  return true;
}

gboolean open_link(GtkLabel* label, const gchar* uri, gpointer) {
  GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(label));
  gtk_show_uri_on_window(GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr, uri, GDK_CURRENT_TIME,
                         nullptr);
  return TRUE;  // handled: the dialog stays open
}

void show_missing_runtime_dialog() {
  GtkWidget* dialog =
      gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, nullptr);
  gtk_window_set_title(GTK_WINDOW(dialog), "Error");
  // The escaping applies to the two inserted arguments, not to the format, so the anchor tag
  // survives as markup.
  gchar* markup = g_markup_printf_escaped(
      "Could not find the WebKitGTK runtime.\n\n"
      "Make sure it is installed (the package libwebkit2gtk-4.1-0) or download it from "
      "<a href=\"%s\">%s</a>\n\n"
      "You may have it installed on another user account, but it is not available for this "
      "one.\n",
      kDownloadPage, kDownloadPage);
  gtk_message_dialog_set_markup(GTK_MESSAGE_DIALOG(dialog), markup);
  g_free(markup);
  GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog));
  // The list is ours to free, but the widgets in it still belong to the message area.
  GList* children = gtk_container_get_children(GTK_CONTAINER(area));
  for (GList* child = children; child; child = child->next)
    if (GTK_IS_LABEL(child->data))
      g_signal_connect(child->data, "activate-link", G_CALLBACK(open_link), nullptr);
  g_list_free(children);
  gtk_dialog_run(GTK_DIALOG(dialog));  // OK, Escape and the close button all end it
  // gtk_dialog_run only returns the response; the dialog lives on until it is destroyed here.
  gtk_widget_destroy(dialog);
}

}  // namespace

Status check_web_runtime() {
  if (helpers_present()) return ok_status();
  show_missing_runtime_dialog();
  return Error{std::string("runtime error: ") + kRuntimeMissing};
}

}  // namespace vellmoor::gtk
