#include "platform/gtk/save_dialog.h"

#include <cstdio>
#include <string>
#include <utility>

#include "policy/download_name.h"

namespace vellmoor::gtk {

namespace {

constexpr const char* kTitle = "Save a file from the game";

struct Asking {
  WebKitDownload* download;  // held until the player answers
  GtkWindow* parent;         // a weak pointer: null once the window is gone
  std::function<void()> answered;
  GtkFileChooserNative* dialog = nullptr;
  gulong on_destination = 0;
  gulong on_failed = 0;
  gulong on_response = 0;
};

// The player's downloads folder, or the home folder when there is none.
std::string downloads_folder() {
  const char* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  if (folder && g_file_test(folder, G_FILE_TEST_IS_DIR)) return folder;
  return g_get_home_dir();
}

// Lets go of everything the question held and says it is over; a dialog still shown goes. The
// download is only looked at again by a caller that holds a reference of its own.
void finish(Asking* asking) {
  g_signal_handler_disconnect(asking->download, asking->on_destination);
  g_signal_handler_disconnect(asking->download, asking->on_failed);
  if (asking->dialog) {
    g_signal_handler_disconnect(asking->dialog, asking->on_response);
    if (gtk_native_dialog_get_visible(GTK_NATIVE_DIALOG(asking->dialog)))
      gtk_native_dialog_destroy(GTK_NATIVE_DIALOG(asking->dialog));
    g_object_unref(asking->dialog);
  }
  if (asking->parent)
    g_object_remove_weak_pointer(G_OBJECT(asking->parent),
                                 reinterpret_cast<gpointer*>(&asking->parent));
  g_object_unref(asking->download);
  auto answered = std::move(asking->answered);
  delete asking;
  answered();
}

// The file the player chose, made ours before the engine writes it: one that is there the dialog
// asked about before it let the player choose it; any other is made here, empty, and only if it is
// still not there. WebKitGTK 2.50 replaces a file under a Blob's download whatever its
// allow-overwrite says, so this is what keeps a file the player was not asked about.
bool claim(GFile* file, GError** error) {
  if (g_file_query_exists(file, nullptr)) return true;
  GFileOutputStream* created = g_file_create(file, G_FILE_CREATE_NONE, nullptr, error);
  if (!created) return false;
  g_output_stream_close(G_OUTPUT_STREAM(created), nullptr, nullptr);
  g_object_unref(created);
  return true;
}

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  auto* asking = static_cast<Asking*>(data);
  GFile* file = response == GTK_RESPONSE_ACCEPT
                    ? gtk_file_chooser_get_file(GTK_FILE_CHOOSER(dialog))
                    : nullptr;
  WebKitDownload* download = WEBKIT_DOWNLOAD(g_object_ref(asking->download));
  finish(asking);
  GError* error = nullptr;
  if (file && claim(file, &error)) {
    webkit_download_set_allow_overwrite(download, TRUE);
    gchar* uri = g_file_get_uri(file);
    webkit_download_set_destination(download, uri);
    g_free(uri);
  } else {
    webkit_download_cancel(download);
    if (error) {
      std::fprintf(stderr, "a download was not saved: %s\n", error->message);
      g_error_free(error);
    }
  }
  if (file) g_object_unref(file);
  g_object_unref(download);
}

gboolean on_decide_destination(WebKitDownload*, gchar* suggested, gpointer data) {
  auto* asking = static_cast<Asking*>(data);
  if (asking->dialog) return TRUE;
  const std::string name = safe_download_name(suggested ? suggested : "");
  asking->dialog = gtk_file_chooser_native_new(kTitle, asking->parent, GTK_FILE_CHOOSER_ACTION_SAVE,
                                               "_Save", "_Cancel");
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(asking->dialog);
  gtk_file_chooser_set_local_only(chooser, TRUE);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  gtk_file_chooser_set_current_folder(chooser, downloads_folder().c_str());
  gtk_file_chooser_set_current_name(chooser, name.c_str());
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(asking->dialog), TRUE);
  asking->on_response =
      g_signal_connect(asking->dialog, "response", G_CALLBACK(on_response), asking);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(asking->dialog));
  return TRUE;  // the destination comes when the player answers
}

// The download ended before the player answered (the page's file could not be read): the
// dialog has nothing left to save.
void on_failed_while_asking(WebKitDownload*, GError*, gpointer data) {
  finish(static_cast<Asking*>(data));
}

void on_failed(WebKitDownload*, GError* error, gpointer) {
  if (!g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER))
    std::fprintf(stderr, "a download was not saved: %s\n", error ? error->message : "");
}

}  // namespace

void ask_where_to_save(WebKitDownload* download, GtkWindow* parent,
                       std::function<void()> answered) {
  auto* asking = new Asking{WEBKIT_DOWNLOAD(g_object_ref(download)), parent, std::move(answered)};
  if (parent)
    g_object_add_weak_pointer(G_OBJECT(parent), reinterpret_cast<gpointer*>(&asking->parent));
  asking->on_destination =
      g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), asking);
  asking->on_failed =
      g_signal_connect(download, "failed", G_CALLBACK(on_failed_while_asking), asking);
  g_signal_connect(download, "failed", G_CALLBACK(on_failed), nullptr);
}

}  // namespace vellmoor::gtk
