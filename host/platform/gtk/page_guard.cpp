#include "platform/gtk/page_guard.h"

#include <cstdio>
#include <deque>
#include <string_view>

#include "platform/gtk/context_menu.h"
#include "platform/gtk/new_windows.h"
#include "policy/download_policy.h"
#include "policy/drop_policy.h"

namespace vellmoor::gtk {

namespace {

constexpr const char* kGuardKey = "vellmoor-page-guard";

struct Guard {
  WindowKind window;
  OpenInBrowser open_in_browser;
  // The addresses of the last links the player followed in this view: a download that answers
  // one of them is one the player asked for.
  std::deque<std::string> followed;
};

Guard* guard_of(WebKitWebView* view) {
  return view ? static_cast<Guard*>(g_object_get_data(G_OBJECT(view), kGuardKey)) : nullptr;
}

void remember_followed(Guard& guard, std::string url) {
  constexpr std::size_t kRemembered = 8;
  guard.followed.push_back(std::move(url));
  if (guard.followed.size() > kRemembered) guard.followed.pop_front();
}

bool was_followed(const Guard& guard, std::string_view url) {
  for (const auto& followed : guard.followed)
    if (followed == url) return true;
  return false;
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
  const bool followed =
      webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED &&
      webkit_navigation_action_is_user_gesture(action);
  if (followed) remember_followed(*guard, url);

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

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
  // Cancelled before the engine asks where to save it, so nothing is ever written.
  webkit_download_cancel(download);
  const char* uri = webkit_uri_request_get_uri(webkit_download_get_request(download));
  const std::string url = uri ? uri : "";
  Guard* guard = guard_of(webkit_download_get_web_view(download));
  const bool asked = guard && was_followed(*guard, url);
  if (decide_download(url, asked) == DownloadVerdict::CancelAndOpenInBrowser) {
    guard->open_in_browser(url);
    return;
  }
  std::fprintf(stderr, "a download was refused: nothing is saved without the player\n");
}

}  // namespace

void guard_web_view(WebKitWebView* view, WindowKind window, OpenInBrowser open_in_browser) {
  auto* guard = new Guard{window, std::move(open_in_browser), {}};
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
