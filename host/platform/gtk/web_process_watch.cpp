/*
 * Turns WebKitGTK signals, button presses and GLib timeouts into events for the core's page watch
 * and carries out what it answers. Every event goes through feed(), which asks the core, updates
 * the widgets, sets the timer, prints the log line, acts on the page and last starts or stops the
 * hang tick. One Watch per view holds the core's state, the widgets and the timeout ids. The
 * view's object data owns it, and the callbacks get it as a plain pointer. Those callbacks run
 * from the main loop, so nothing here locks.
 */
#include "platform/gtk/web_process_watch.h"

#include <cstdio>
#include <string>

#include "platform/gtk/load_error.h"
#include "windows/page_watch.h"

namespace vellmoor::gtk {

namespace {

constexpr const char* kWatchKey = "vellmoor-web-process-watch";
constexpr const char* kPageChild = "page";
constexpr const char* kMessageChild = "message";
// Response ids of the hang bar's two buttons. GTK's predefined ids are negative, so these positive
// ones cannot be mistaken for them.
enum Response { kWait = 1, kReload = 2 };

// Seconds on the monotonic clock, so a change of the system's date does not disturb the watch's
// intervals. A reading of 2,500,000 microseconds gives 2.5.
double now_seconds() {
  return static_cast<double>(g_get_monotonic_time()) / G_USEC_PER_SEC;
}

// The core's watch of one view, and the GTK widgets and timeouts that carry out what it says.
struct Watch {
  // Not a counted reference: the view's data owns this Watch, and a reference back would keep both
  // alive for good.
  WebKitWebView* view;
  PageWatch watch;  // what the widgets show is its display()
  guint tick = 0;   // says once a second that the page still does not answer
  // Like `tick`, a GLib source id, where 0 means that none is running.
  guint retry = 0;  // the watch's timer
  GtkStack* stack = nullptr;
  GtkLabel* message = nullptr;
  GtkWidget* button = nullptr;
  GtkInfoBar* note_bar = nullptr;
  GtkLabel* note = nullptr;
  GtkInfoBar* hang_bar = nullptr;
  GtkWidget* wait_button = nullptr;

  Watch(WebKitWebView* view, const std::string& label, const std::string& start_url)
      : view(view), watch(label, start_url) {}

  // Both timeouts carry a raw pointer to this Watch, so one left running would call into freed
  // memory.
  ~Watch() {
    if (tick) g_source_remove(tick);
    if (retry) g_source_remove(retry);
  }
};

Watch* watch_of(WebKitWebView* view) {
  return static_cast<Watch*>(g_object_get_data(G_OBJECT(view), kWatchKey));
}

// Declared ahead because the timeouts set below call back into it, while it in turn calls the
// functions that set them.
void feed(Watch& watch, const WatchEvent& event);

// The message in the stack's other page, the bars above it. The focus goes to what the player
// answers with as it appears, and back to the page when it goes from under the player.
void show(Watch& watch, const WatchDisplay& before, const WatchDisplay& wanted) {
  // The texts are refreshed on each display that has a message, but the page is switched and the
  // focus moved only when a message first appears. A changed text therefore does not pull the
  // focus back to the button.
  if (!wanted.message.empty()) {
    gtk_label_set_text(watch.message, wanted.message.c_str());
    gtk_button_set_label(GTK_BUTTON(watch.button), wanted.button.c_str());
    if (before.message.empty()) {
      gtk_stack_set_visible_child_name(watch.stack, kMessageChild);
      gtk_widget_grab_focus(watch.button);
    }
  } else if (!before.message.empty()) {
    // Asked before the switch, because hiding the button's page can take the focus from it. A
    // player who was focused elsewhere, say on a bar's button, keeps that focus.
    const bool had_focus = gtk_widget_has_focus(watch.button);
    gtk_stack_set_visible_child_name(watch.stack, kPageChild);
    if (had_focus) gtk_widget_grab_focus(GTK_WIDGET(watch.view));
  }
  if (!wanted.note.empty()) gtk_label_set_text(watch.note, wanted.note.c_str());
  gtk_widget_set_visible(GTK_WIDGET(watch.note_bar), !wanted.note.empty());
  // Acts only on a change. While the bar stays up, further displays leave the focus where the
  // player has put it.
  if (wanted.hang_bar && !before.hang_bar) {
    gtk_widget_show(GTK_WIDGET(watch.hang_bar));
    // Taking the focus from the page also makes the engine give back a locked pointer.
    gtk_widget_grab_focus(watch.wait_button);
  } else if (!wanted.hang_bar && before.hang_bar) {
    gtk_widget_hide(GTK_WIDGET(watch.hang_bar));
    gtk_widget_grab_focus(GTK_WIDGET(watch.view));
  }
}

// Keep leaves a running timer alone, Disarm only cancels it, and the remaining case replaces it.
// At most one retry timer exists, since the old source is removed before a new id is stored.
void set_timer(Watch& watch, TimerCommand command, double seconds) {
  if (command == TimerCommand::Keep) return;
  if (watch.retry) g_source_remove(watch.retry);
  watch.retry = 0;
  if (command == TimerCommand::Disarm) return;
  // GLib takes whole seconds here and the cast drops the fraction: 2.9 arms a timer of 2 seconds.
  watch.retry = g_timeout_add_seconds(
      static_cast<guint>(seconds),
      [](gpointer data) -> gboolean {
        auto& watch = *static_cast<Watch*>(data);
        // Cleared before feed(), which may arm the next timer. Otherwise set_timer() would remove
        // the source that is running now, and clearing afterwards would lose the new id.
        // G_SOURCE_REMOVE then ends only this source.
        watch.retry = 0;
        feed(watch, TimerFired{});
        return G_SOURCE_REMOVE;
      },
      &watch);
}

// The engine says once when the page stops answering; the watch hears it again every second
// until it answers, so that its patience runs out.
void keep_hang_ticking(Watch& watch) {
  // Runs at the end of each feed(), so the tick exists exactly while the core is watching a hang.
  // The check on `tick` keeps the repeated calls from starting a second source.
  if (watch.watch.watching_hang() && !watch.tick) {
    watch.tick = g_timeout_add_seconds(
        1,
        [](gpointer data) -> gboolean {
          auto& watch = *static_cast<Watch*>(data);
          feed(watch,
               PageAnswering{webkit_web_view_get_is_web_process_responsive(watch.view) != FALSE});
          // The feed() above may have ended the watching, in which case keep_hang_ticking() has
          // already removed this source and zeroed `tick`. The return value agrees with that.
          return watch.tick ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
        },
        &watch);
  } else if (!watch.watch.watching_hang() && watch.tick) {
    g_source_remove(watch.tick);
    watch.tick = 0;
  }
}

void feed(Watch& watch, const WatchEvent& event) {
  // Taken before on() changes the core's state, because show() needs the old display to tell what
  // appeared and what went.
  const WatchDisplay before = watch.watch.display();
  const WatchActions out = watch.watch.on(event, now_seconds());
  if (out.display) show(watch, before, *out.display);
  set_timer(watch, out.timer, out.timer_seconds);
  if (!out.log.empty()) std::fprintf(stderr, "%s\n", out.log.c_str());
  switch (out.command) {
    case PageCommand::Load:
    case PageCommand::Remake:  // a WebKitGTK view outlives its web process
      webkit_web_view_load_uri(watch.view, out.address.c_str());
      break;
    case PageCommand::Reload:
      // A hung process is ended; its end comes back through web-process-terminated, which
      // loads the page again.
      webkit_web_view_terminate_web_process(watch.view);
      break;
    case PageCommand::None:
      break;
  }
  keep_hang_ticking(watch);
}

// A reason not listed here also leaves the switch and counts as a crash.
PageEndCause cause_of(WebKitWebProcessTerminationReason reason) {
  switch (reason) {
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
      return PageEndCause::OutOfMemory;
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
      return PageEndCause::Stopped;
    case WEBKIT_WEB_PROCESS_CRASHED:
      break;
  }
  return PageEndCause::Crashed;
}

void on_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
  feed(*static_cast<Watch*>(data), PageEnded{cause_of(reason), false});
}

// Returns TRUE while the watch's message stands, so that no engine error page loads under it.
gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
  auto& watch = *static_cast<Watch*>(data);
  // Domain and message joined for the log. A refused certificate gives "g-tls-error-quark: the
  // website's certificate was refused (flags 0x1)"; a missing message leaves the part after the
  // colon empty.
  const std::string why =
      std::string(g_quark_to_string(error->domain)) + ": " + (error->message ? error->message : "");
  feed(watch, LoadFailed{load_failure_of(error), uri ? uri : "", why});
  // Read after feed(), so it reflects what the core decided about this very failure. FALSE lets
  // the engine go on with its own handling.
  return watch.watch.display().message.empty() ? FALSE : TRUE;
}

// Never accepts the certificate: the connection fails like a missing one and is tried again.
// Unhandled, the engine goes on to load-failed with its own page.
gboolean on_tls_failed(WebKitWebView* view, gchar* uri, GTlsCertificate*,
                       GTlsCertificateFlags flags, gpointer data) {
  // Wraps the flags in a GError so that a refused certificate takes the same path as other failed
  // loads. on_load_failed() copies the text it needs, so the error can be freed right after.
  GError* error = g_error_new(G_TLS_ERROR, G_TLS_ERROR_BAD_CERTIFICATE,
                              "the website's certificate was refused (flags 0x%x)",
                              static_cast<unsigned>(flags));
  const gboolean handled = on_load_failed(view, WEBKIT_LOAD_STARTED, uri, error, data);
  g_error_free(error);
  return handled;
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer data) {
  const char* uri = webkit_web_view_get_uri(view);
  const std::string address = uri ? uri : "";
  // Only the start and the commit are passed on. The address is read anew at each, so after a
  // redirect the commit names the page that was really reached.
  if (event == WEBKIT_LOAD_STARTED) feed(*static_cast<Watch*>(data), LoadStarted{address});
  if (event == WEBKIT_LOAD_COMMITTED) feed(*static_cast<Watch*>(data), LoadCommitted{address});
}

void on_responsive_changed(GObject*, GParamSpec*, gpointer data) {
  auto& watch = *static_cast<Watch*>(data);
  // The notification carries no value, so the property is read from the view.
  feed(watch, PageAnswering{webkit_web_view_get_is_web_process_responsive(watch.view) != FALSE});
}

void on_hang_answer(GtkInfoBar*, gint response, gpointer data) {
  if (response == kWait) feed(*static_cast<Watch*>(data), Pressed{PlayerPress::Wait});
  if (response == kReload) feed(*static_cast<Watch*>(data), Pressed{PlayerPress::Reload});
}

// Builds a hidden bar and hands its label out through `label_out`. With no-show-all set, a
// gtk_widget_show_all() on the window neither reveals the bar nor reaches its children, which is
// why the label is shown by itself here.
GtkInfoBar* make_bar(GtkMessageType type, GtkLabel** label_out) {
  auto* bar = GTK_INFO_BAR(gtk_info_bar_new());
  gtk_info_bar_set_message_type(bar, type);
  GtkWidget* label = gtk_label_new(nullptr);
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_label_set_xalign(GTK_LABEL(label), 0);
  gtk_container_add(GTK_CONTAINER(gtk_info_bar_get_content_area(bar)), label);
  gtk_widget_show(label);
  gtk_widget_set_no_show_all(GTK_WIDGET(bar), TRUE);
  *label_out = GTK_LABEL(label);
  return bar;
}

// Builds the stack's other page and stores its label and button in `watch`, where show() finds
// them. Both start without text, since show() fills them before it switches to this page.
GtkWidget* make_message_page(Watch& watch) {
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 18);
  gtk_widget_set_halign(box, GTK_ALIGN_CENTER);
  gtk_widget_set_valign(box, GTK_ALIGN_CENTER);
  gtk_container_set_border_width(GTK_CONTAINER(box), 24);
  GtkWidget* message = gtk_label_new(nullptr);
  gtk_label_set_line_wrap(GTK_LABEL(message), TRUE);
  gtk_label_set_justify(GTK_LABEL(message), GTK_JUSTIFY_CENTER);
  gtk_label_set_max_width_chars(GTK_LABEL(message), 60);
  GtkWidget* button = gtk_button_new_with_label("");
  gtk_widget_set_halign(button, GTK_ALIGN_CENTER);
  gtk_widget_set_can_default(button, TRUE);
  g_signal_connect(button, "clicked", G_CALLBACK(+[](GtkButton*, gpointer data) {
                     feed(*static_cast<Watch*>(data), Pressed{PlayerPress::MessageButton});
                   }),
                   &watch);
  gtk_box_pack_start(GTK_BOX(box), message, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), button, FALSE, FALSE, 0);
  watch.message = GTK_LABEL(message);
  watch.button = button;
  return box;
}

}  // namespace

GtkWidget* watch_web_process(WebKitWebView* view, const std::string& label,
                             const std::string& start_url) {
  auto* watch = new Watch(view, label, start_url);
  // Ties the Watch's life to the view: it is deleted when the view is finalized, and its
  // destructor stops the timeouts.
  g_object_set_data_full(G_OBJECT(view), kWatchKey, watch,
                         [](gpointer data) { delete static_cast<Watch*>(data); });

  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  GtkLabel* hang_text = nullptr;
  watch->hang_bar = make_bar(GTK_MESSAGE_WARNING, &hang_text);
  gtk_label_set_text(hang_text, "This page is not responding. You can wait for it or reload it.");
  watch->wait_button = gtk_info_bar_add_button(watch->hang_bar, "_Wait", kWait);
  gtk_info_bar_add_button(watch->hang_bar, "_Reload", kReload);
  g_signal_connect(watch->hang_bar, "response", G_CALLBACK(on_hang_answer), watch);
  watch->note_bar = make_bar(GTK_MESSAGE_INFO, &watch->note);
  gtk_info_bar_set_show_close_button(watch->note_bar, TRUE);
  g_signal_connect(watch->note_bar, "response", G_CALLBACK(+[](GtkInfoBar*, gint, gpointer data) {
                     feed(*static_cast<Watch*>(data), Pressed{PlayerPress::CloseNote});
                   }),
                   watch);

  watch->stack = GTK_STACK(gtk_stack_new());
  gtk_stack_add_named(watch->stack, GTK_WIDGET(view), kPageChild);
  gtk_stack_add_named(watch->stack, make_message_page(*watch), kMessageChild);
  gtk_widget_set_vexpand(GTK_WIDGET(watch->stack), TRUE);

  gtk_box_pack_start(GTK_BOX(box), GTK_WIDGET(watch->hang_bar), FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), GTK_WIDGET(watch->note_bar), FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), GTK_WIDGET(watch->stack), TRUE, TRUE, 0);

  // Connected last, when every widget that show() touches exists; an earlier signal would reach
  // null pointers.
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_terminated), watch);
  g_signal_connect(view, "notify::is-web-process-responsive", G_CALLBACK(on_responsive_changed),
                   watch);
  g_signal_connect(view, "load-failed", G_CALLBACK(on_load_failed), watch);
  g_signal_connect(view, "load-failed-with-tls-errors", G_CALLBACK(on_tls_failed), watch);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), watch);
  return box;
}

void revive_ended_page(WebKitWebView* view) {
  // A view that was never given to watch_web_process() has no Watch and is left as it is.
  if (Watch* watch = watch_of(view)) feed(*watch, Pressed{PlayerPress::Play});
}

}  // namespace vellmoor::gtk
