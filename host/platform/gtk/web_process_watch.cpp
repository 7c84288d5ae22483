#include "platform/gtk/web_process_watch.h"

#include <cstdio>
#include <utility>

#include "platform/gtk/load_error.h"
#include "windows/load_failure.h"
#include "windows/page_end.h"
#include "windows/page_hang.h"

namespace vellmoor::gtk {

namespace {

constexpr const char* kWatchKey = "vellmoor-web-process-watch";
constexpr const char* kPageChild = "page";
constexpr const char* kMessageChild = "message";
enum Response { kWait = 1, kReload = 2 };

double now_seconds() {
  return static_cast<double>(g_get_monotonic_time()) / G_USEC_PER_SEC;
}

struct Watch {
  WebKitWebView* view;
  std::string label;
  std::string start_url;
  WindowKind kind;
  PageEnds ends;
  HangWatch hang;
  LoadRetries retries;
  PageToLoad load = PageToLoad::Same;
  bool ended = false;             // the message stands in place of the page
  bool reload_requested = false;  // the host ended the process to load the page again
  bool load_failed = false;       // the message stands in place of a page that did not load
  std::string failed_uri;         // the page that did not load, tried again
  guint tick = 0;
  guint retry = 0;  // the next try of a page that did not load
  GtkStack* stack = nullptr;
  GtkLabel* message = nullptr;
  GtkWidget* button = nullptr;
  GtkInfoBar* note_bar = nullptr;
  GtkLabel* note = nullptr;
  GtkInfoBar* hang_bar = nullptr;
  GtkWidget* wait_button = nullptr;

  Watch(WebKitWebView* view, std::string label, std::string start_url)
      : view(view),
        label(std::move(label)),
        start_url(std::move(start_url)),
        kind(window_kind(this->label)),
        ends(kind),
        retries(kind) {}

  ~Watch() {
    if (tick) g_source_remove(tick);
    if (retry) g_source_remove(retry);
  }
};

Watch* watch_of(WebKitWebView* view) {
  return static_cast<Watch*>(g_object_get_data(G_OBJECT(view), kWatchKey));
}

std::string page_to_load(const Watch& watch) {
  const char* current = webkit_web_view_get_uri(watch.view);
  if (watch.load == PageToLoad::Same && current && *current) return current;
  return watch.start_url;
}

void stop_ticking(Watch& watch) {
  if (watch.tick) g_source_remove(watch.tick);
  watch.tick = 0;
}

void hide_hang_bar(Watch& watch) {
  gtk_widget_hide(GTK_WIDGET(watch.hang_bar));
}

void cancel_retry(Watch& watch) {
  if (watch.retry) g_source_remove(watch.retry);
  watch.retry = 0;
}

// Nothing pending any more: no try of a page that did not load, no hang to watch or ask about.
void settle(Watch& watch) {
  cancel_retry(watch);
  watch.load_failed = false;
  stop_ticking(watch);
  watch.hang.reset();
  hide_hang_bar(watch);
}

void show_message(Watch& watch, std::string_view text, std::string_view button) {
  gtk_label_set_text(watch.message, std::string(text).c_str());
  gtk_button_set_label(GTK_BUTTON(watch.button), std::string(button).c_str());
  gtk_stack_set_visible_child_name(watch.stack, kMessageChild);
  gtk_widget_grab_focus(watch.button);
}

void load_again(Watch& watch) {
  settle(watch);
  watch.ended = false;
  gtk_stack_set_visible_child_name(watch.stack, kPageChild);
  webkit_web_view_load_uri(watch.view, page_to_load(watch).c_str());
}

void show_note(Watch& watch, std::string_view text) {
  if (text.empty()) return;
  gtk_label_set_text(watch.note, std::string(text).c_str());
  gtk_widget_show(GTK_WIDGET(watch.note_bar));
}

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

const char* cause_name(PageEndCause cause) {
  switch (cause) {
    case PageEndCause::OutOfMemory:
      return "went over its memory limit";
    case PageEndCause::Stopped:
      return "was ended by the host";
    case PageEndCause::Crashed:
      break;
  }
  return "crashed";
}

void on_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
  auto& watch = *static_cast<Watch*>(data);
  const PageEndCause cause = cause_of(reason);
  const bool requested = std::exchange(watch.reload_requested, false);
  const PageEndOutcome outcome = watch.ends.on_end(cause, requested, now_seconds());
  watch.load = outcome.load;
  std::fprintf(stderr, "window `%s`: the page's web process %s; %s\n", watch.label.c_str(),
               cause_name(cause), outcome.reload ? "loading the page again" : "showing a message");
  gtk_widget_hide(GTK_WIDGET(watch.note_bar));
  if (outcome.reload) {
    load_again(watch);
    show_note(watch, outcome.note);
    return;
  }
  settle(watch);
  watch.ended = true;
  show_message(watch, outcome.note, reload_button_text(watch.kind));
}

// A page that did not load is asked for again, by the player's button or by the timer; the
// message stays until the website answers, so that a failed try shows nothing new.
void try_again(Watch& watch, const char* who) {
  cancel_retry(watch);
  std::fprintf(stderr, "window `%s`: trying to load the page again (%s)\n", watch.label.c_str(),
               who);
  webkit_web_view_load_uri(watch.view, watch.failed_uri.c_str());
}

gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
  auto& watch = *static_cast<Watch*>(data);
  const LoadFailureOutcome outcome = watch.retries.on_failure(load_failure_of(error));
  if (!outcome.show_message) return FALSE;  // the engine's own handling
  const int seconds = static_cast<int>(outcome.retry_after);
  std::fprintf(stderr,
               "window `%s`: the page could not be loaded (%s: %s); showing a message and "
               "trying again in %d s\n",
               watch.label.c_str(), g_quark_to_string(error->domain), error->message, seconds);
  watch.failed_uri = uri ? uri : "";
  if (watch.failed_uri.empty()) watch.failed_uri = page_to_load(watch);
  if (!watch.load_failed) {
    watch.load_failed = true;
    show_message(watch, outcome.message, kTryAgain);
  } else {
    gtk_label_set_text(watch.message, std::string(outcome.message).c_str());
  }
  cancel_retry(watch);
  watch.retry = g_timeout_add_seconds(
      static_cast<guint>(seconds),
      [](gpointer data) {
        auto& watch = *static_cast<Watch*>(data);
        watch.retry = 0;
        try_again(watch, "by itself");
        return G_SOURCE_REMOVE;
      },
      &watch);
  return TRUE;  // no engine error page under the message
}

// Never accepts the certificate: the connection fails like a missing one and is tried again.
// Unhandled, the engine goes on to load-failed with its own page.
gboolean on_tls_failed(WebKitWebView* view, gchar* uri, GTlsCertificate*,
                       GTlsCertificateFlags flags, gpointer data) {
  GError* error = g_error_new(G_TLS_ERROR, G_TLS_ERROR_BAD_CERTIFICATE,
                              "the website's certificate was refused (flags 0x%x)",
                              static_cast<unsigned>(flags));
  const gboolean handled = on_load_failed(view, WEBKIT_LOAD_STARTED, uri, error, data);
  g_error_free(error);
  return handled;
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  auto& watch = *static_cast<Watch*>(data);
  if (event != WEBKIT_LOAD_COMMITTED) return;
  // The website answered, with its page or its own error page.
  watch.retries.on_loaded();
  if (!watch.load_failed) return;
  cancel_retry(watch);
  watch.load_failed = false;
  std::fprintf(stderr, "window `%s`: the page loaded\n", watch.label.c_str());
  const bool had_focus = gtk_widget_has_focus(watch.button);
  gtk_stack_set_visible_child_name(watch.stack, kPageChild);
  if (had_focus) gtk_widget_grab_focus(GTK_WIDGET(watch.view));
}

void apply_hang_action(Watch& watch, HangAction action) {
  if (action == HangAction::Ask) {
    std::fprintf(stderr, "window `%s`: the page is not responding\n", watch.label.c_str());
    gtk_widget_show(GTK_WIDGET(watch.hang_bar));
    // Taking the focus from the page also makes the engine give back a locked pointer.
    gtk_widget_grab_focus(watch.wait_button);
  } else if (action == HangAction::Dismiss) {
    hide_hang_bar(watch);
    gtk_widget_grab_focus(GTK_WIDGET(watch.view));
  }
}

gboolean on_tick(gpointer data) {
  auto& watch = *static_cast<Watch*>(data);
  apply_hang_action(watch, watch.hang.on_tick(now_seconds()));
  return G_SOURCE_CONTINUE;
}

void on_responsive_changed(GObject*, GParamSpec*, gpointer data) {
  auto& watch = *static_cast<Watch*>(data);
  if (watch.ended) return;
  const bool responsive = webkit_web_view_get_is_web_process_responsive(watch.view);
  apply_hang_action(watch, watch.hang.on_responsive(responsive, now_seconds()));
  if (!responsive && !watch.tick) watch.tick = g_timeout_add_seconds(1, on_tick, &watch);
  if (responsive) stop_ticking(watch);
}

void on_hang_answer(GtkInfoBar*, gint response, gpointer data) {
  auto& watch = *static_cast<Watch*>(data);
  if (response == kWait) {
    watch.hang.wait(now_seconds());
    hide_hang_bar(watch);
    gtk_widget_grab_focus(GTK_WIDGET(watch.view));
    return;
  }
  if (response != kReload) return;
  std::fprintf(stderr, "window `%s`: ending the hung page to load it again\n", watch.label.c_str());
  // The end comes back through web-process-terminated, which loads the page again.
  watch.reload_requested = true;
  watch.load = PageToLoad::Same;
  hide_hang_bar(watch);
  webkit_web_view_terminate_web_process(watch.view);
}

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

GtkWidget* make_message_page(Watch& watch) {
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 18);
  gtk_widget_set_halign(box, GTK_ALIGN_CENTER);
  gtk_widget_set_valign(box, GTK_ALIGN_CENTER);
  gtk_container_set_border_width(GTK_CONTAINER(box), 24);
  GtkWidget* message = gtk_label_new(nullptr);
  gtk_label_set_line_wrap(GTK_LABEL(message), TRUE);
  gtk_label_set_justify(GTK_LABEL(message), GTK_JUSTIFY_CENTER);
  gtk_label_set_max_width_chars(GTK_LABEL(message), 60);
  GtkWidget* button =
      gtk_button_new_with_label(std::string(reload_button_text(watch.kind)).c_str());
  gtk_widget_set_halign(button, GTK_ALIGN_CENTER);
  gtk_widget_set_can_default(button, TRUE);
  g_signal_connect(button, "clicked", G_CALLBACK(+[](GtkButton*, gpointer data) {
                     auto& watch = *static_cast<Watch*>(data);
                     if (watch.load_failed)
                       try_again(watch, "the player asked");
                     else
                       load_again(watch);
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
  g_signal_connect(watch->note_bar, "response", G_CALLBACK(+[](GtkInfoBar* bar, gint, gpointer) {
                     gtk_widget_hide(GTK_WIDGET(bar));
                   }),
                   nullptr);

  watch->stack = GTK_STACK(gtk_stack_new());
  gtk_stack_add_named(watch->stack, GTK_WIDGET(view), kPageChild);
  gtk_stack_add_named(watch->stack, make_message_page(*watch), kMessageChild);
  gtk_widget_set_vexpand(GTK_WIDGET(watch->stack), TRUE);

  gtk_box_pack_start(GTK_BOX(box), GTK_WIDGET(watch->hang_bar), FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), GTK_WIDGET(watch->note_bar), FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), GTK_WIDGET(watch->stack), TRUE, TRUE, 0);

  g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_terminated), watch);
  g_signal_connect(view, "notify::is-web-process-responsive", G_CALLBACK(on_responsive_changed),
                   watch);
  g_signal_connect(view, "load-failed", G_CALLBACK(on_load_failed), watch);
  g_signal_connect(view, "load-failed-with-tls-errors", G_CALLBACK(on_tls_failed), watch);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), watch);
  return box;
}

void revive_ended_page(WebKitWebView* view) {
  Watch* watch = watch_of(view);
  if (watch && watch->load_failed) {
    try_again(*watch, "brought forward");
    return;
  }
  if (!watch || !watch->ended) return;
  std::fprintf(stderr, "window `%s`: brought forward; loading its page again\n",
               watch->label.c_str());
  load_again(*watch);
}

}  // namespace vellmoor::gtk
