#include "platform/gtk/page_guard.h"

#include <cstdio>
#include <memory>
#include <string_view>

#include "platform/gtk/context_menu.h"
#include "platform/gtk/new_windows.h"
#include "platform/gtk/save_dialog.h"
#include "policy/download_policy.h"
#include "policy/drop_policy.h"
#include "policy/navigation_trail.h"

namespace vellmoor::gtk {

namespace {

constexpr const char* kGuardKey = "vellmoor-page-guard";
// G_MESSAGES_DEBUG=vellmoor-download logs each download: the rule's verdict, and its end.
constexpr const char* kDownloadLogDomain = "vellmoor-download";

struct Guard {
  WindowKind window;
  OpenInBrowser open_in_browser;
  // The last navigations of this view and what set each off: a download takes its own.
  NavigationTrail navigations;
  // A save dialog of this view waits for the player; shared with the dialog, which may outlive
  // the view.
  std::shared_ptr<bool> asking;
};

Guard* guard_of(WebKitWebView* view) {
  return view ? static_cast<Guard*>(g_object_get_data(G_OBJECT(view), kGuardKey)) : nullptr;
}

// The middle button, or Ctrl or Shift held: what asks a browser for a new tab.
bool asks_for_new_tab(WebKitNavigationAction* action) {
  constexpr guint kMiddleButton = 2;
  return webkit_navigation_action_get_mouse_button(action) == kMiddleButton ||
         (webkit_navigation_action_get_modifiers(action) & (GDK_CONTROL_MASK | GDK_SHIFT_MASK));
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer data) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;  // the engine's own
  auto* guard = static_cast<Guard*>(data);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string url = uri ? uri : "";
  // WebKitGTK 2.50 asks about a link the page clicks as about one the player clicks, the player's
  // gesture included while the page handles it; a download answers its navigation at once.
  const bool gesture = webkit_navigation_action_is_user_gesture(action);
  const bool followed = gesture && webkit_navigation_action_get_navigation_type(action) ==
                                       WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
  guard->navigations.remember(url, followed  ? DownloadTrigger::FollowedLink
                                   : gesture ? DownloadTrigger::PlayerGesture
                                             : DownloadTrigger::Script);

  const auto cause = !followed                  ? NavigationCause::Other
                     : asks_for_new_tab(action) ? NavigationCause::LinkToNewWindow
                                                : NavigationCause::LinkActivated;
  switch (decide_navigation({guard->window, cause, url})) {
    case NavigationVerdict::Allow:
      webkit_policy_decision_use(decision);
      break;
    case NavigationVerdict::OpenInBrowser:
      webkit_policy_decision_ignore(decision);
      guard->open_in_browser(url);
      break;
    case NavigationVerdict::Refuse:
      webkit_policy_decision_ignore(decision);
      break;
    case NavigationVerdict::Drop:
      webkit_policy_decision_ignore(decision);
      std::fprintf(stderr, "a navigation was refused: no window of the launcher shows %.200s\n",
                   url.c_str());
      break;
  }
  return TRUE;
}

// Runs before the engine's own handlers: a drag from outside the view never reaches the page.
bool refused_drag(GtkWidget* view, GdkDragContext* context) {
  GtkWidget* source = gtk_drag_get_source_widget(context);
  const DragSource from = source == view      ? DragSource::SameView
                          : source != nullptr ? DragSource::OtherWindow
                                              : DragSource::OtherProgram;
  return decide_drop(from) == DropVerdict::Refuse;
}

gboolean on_drag_motion(GtkWidget* view, GdkDragContext* context, gint, gint, guint time,
                        gpointer) {
  if (!refused_drag(view, context)) return FALSE;
  gdk_drag_status(context, GdkDragAction(0), time);
  return TRUE;
}

gboolean on_drag_drop(GtkWidget* view, GdkDragContext* context, gint, gint, guint time, gpointer) {
  if (!refused_drag(view, context)) return FALSE;
  gtk_drag_finish(context, FALSE, FALSE, time);
  return TRUE;
}

void on_drag_leave(GtkWidget* view, GdkDragContext* context, guint, gpointer) {
  if (refused_drag(view, context)) g_signal_stop_emission_by_name(view, "drag-leave");
}

const char* verdict_name(DownloadVerdict verdict) {
  switch (verdict) {
    case DownloadVerdict::Refuse:
      return "refused";
    case DownloadVerdict::OpenInBrowser:
      return "to the browser";
    case DownloadVerdict::AskWhereToSave:
      return "asking where to save";
  }
  return "";
}

const char* url_of(WebKitDownload* download) {
  const char* uri = webkit_uri_request_get_uri(webkit_download_get_request(download));
  return uri ? uri : "";
}

// The engine says "failed" (a refused or cancelled download too), then "finished", once each.
void log_failed(WebKitDownload* download, GError* error, gpointer) {
  g_log(kDownloadLogDomain, G_LOG_LEVEL_DEBUG, "%.200s: not saved: %s", url_of(download),
        error ? error->message : "");
}

void log_finished(WebKitDownload* download, gpointer) {
  g_log(kDownloadLogDomain, G_LOG_LEVEL_DEBUG, "%.200s: over", url_of(download));
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
  const std::string url = url_of(download);
  g_signal_connect(download, "failed", G_CALLBACK(log_failed), nullptr);
  g_signal_connect(download, "finished", G_CALLBACK(log_finished), nullptr);
  WebKitWebView* view = webkit_download_get_web_view(download);
  Guard* guard = guard_of(view);
  // WebKitGTK asks about every navigation that becomes a download: with none kept, no click of
  // the player's was behind it.
  const DownloadVerdict verdict =
      guard ? decide_download({guard->window,
                               guard->navigations.take(url).value_or(DownloadTrigger::Script), url,
                               *guard->asking})
            : DownloadVerdict::Refuse;
  g_log(kDownloadLogDomain, G_LOG_LEVEL_DEBUG, "%.200s: %s", url.c_str(), verdict_name(verdict));
  if (verdict == DownloadVerdict::AskWhereToSave) {
    *guard->asking = true;
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
    ask_where_to_save(download, GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr,
                      [asking = guard->asking] { *asking = false; });
    return;
  }
  // Cancelled before the engine asks where to save it, so nothing is written.
  webkit_download_cancel(download);
  if (verdict == DownloadVerdict::OpenInBrowser) {
    guard->open_in_browser(url);
    return;
  }
  std::fprintf(stderr, "a download was refused: nothing is saved without the player\n");
}

}  // namespace

void guard_web_view(WebKitWebView* view, WindowKind window, OpenInBrowser open_in_browser) {
  auto* guard = new Guard{window, std::move(open_in_browser), {}, std::make_shared<bool>(false)};
  g_object_set_data_full(G_OBJECT(view), kGuardKey, guard,
                         [](gpointer data) { delete static_cast<Guard*>(data); });
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), guard);
  answer_new_window_requests(view, guard->open_in_browser);
  trim_context_menus(view, window);
  g_signal_connect(view, "drag-motion", G_CALLBACK(on_drag_motion), nullptr);
  g_signal_connect(view, "drag-drop", G_CALLBACK(on_drag_drop), nullptr);
  g_signal_connect(view, "drag-leave", G_CALLBACK(on_drag_leave), nullptr);
}

void guard_downloads(WebKitWebContext* context) {
  g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), nullptr);
}

}  // namespace vellmoor::gtk
