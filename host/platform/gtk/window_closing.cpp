#include "platform/gtk/window_closing.h"

#include <cstdio>
#include <utility>

#include "windows/window_close.h"

namespace vellmoor::gtk {

namespace {

constexpr const char* kData = "vellmoor-closing";

struct Closing {
  GtkWindow* window;
  WebKitWebView* view;
  std::string label;
  WindowClose machine;
  guint wait = 0;  // the source of the wait, while it runs

  ~Closing() { stop_waiting(); }

  void stop_waiting() {
    if (wait) g_source_remove(wait);
    wait = 0;
  }
};

gboolean on_wait_over(gpointer data);

// The window's close, while the window is there; the view's signals name the window.
Closing* closing_of(gpointer window) {
  return static_cast<Closing*>(g_object_get_data(G_OBJECT(window), kData));
}

void carry_out(Closing& closing, CloseStep step) {
  switch (step) {
    case CloseStep::Nothing:
      return;
    case CloseStep::EndPage:
      closing.stop_waiting();
      closing.wait =
          g_timeout_add(static_cast<guint>(kPageEndWait.count()), on_wait_over, &closing);
      webkit_web_view_try_close(closing.view);
      return;
    case CloseStep::StopWaiting:
      closing.stop_waiting();
      return;
    case CloseStep::Destroy:
      closing.stop_waiting();
      gtk_widget_destroy(GTK_WIDGET(closing.window));  // frees `closing`
      return;
  }
}

gboolean on_wait_over(gpointer data) {
  auto* closing = static_cast<Closing*>(data);
  closing->wait = 0;  // this source ends with this call
  carry_out(*closing, closing->machine.wait_over());
  return G_SOURCE_REMOVE;
}

gboolean on_delete(GtkWidget*, GdkEvent*, gpointer data) {
  auto* closing = static_cast<Closing*>(data);
  carry_out(*closing, closing->machine.requested(true));
  return TRUE;  // the window goes when the page has ended, never by GTK's own hand
}

// The engine's answer to the try: the page's beforeunload let it go, or the player chose to leave.
void on_close(WebKitWebView*, gpointer window) {
  if (Closing* closing = closing_of(window)) carry_out(*closing, closing->machine.page_ended());
}

// The page asks to keep the player: the engine's own question is shown, and no wait runs out on
// the player who reads it.
gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer window) {
  Closing* closing = closing_of(window);
  if (!closing ||
      webkit_script_dialog_get_dialog_type(dialog) != WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM)
    return FALSE;
  const CloseStep step = closing->machine.page_asks();
  // Said, so that a player's report tells why a closed window stayed.
  if (step == CloseStep::StopWaiting)
    std::fprintf(stderr, "window `%s`: its page asks the player whether to leave it\n",
                 closing->label.c_str());
  carry_out(*closing, step);
  return FALSE;  // the engine shows its question
}

// The page's process ended while the page was ending: nothing is left to wait for.
void on_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer window) {
  if (Closing* closing = closing_of(window)) carry_out(*closing, closing->machine.page_gone());
}

}  // namespace

void close_through_page(GtkWindow* window, WebKitWebView* view, std::string label) {
  auto* closing = new Closing{window, view, std::move(label), WindowClose{}};
  g_object_set_data_full(G_OBJECT(window), kData, closing,
                         [](gpointer data) { delete static_cast<Closing*>(data); });
  g_signal_connect(window, "delete-event", G_CALLBACK(on_delete), closing);
  // Connected for the window's life only: the view may outlive the window for a moment.
  g_signal_connect_object(view, "close", G_CALLBACK(on_close), window, GConnectFlags(0));
  g_signal_connect_object(view, "script-dialog", G_CALLBACK(on_script_dialog), window,
                          GConnectFlags(0));
  g_signal_connect_object(view, "web-process-terminated", G_CALLBACK(on_process_terminated), window,
                          GConnectFlags(0));
}

}  // namespace vellmoor::gtk
