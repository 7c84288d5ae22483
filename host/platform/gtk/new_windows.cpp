#include "platform/gtk/new_windows.h"

#include <cstdio>
#include <string>

#include "policy/new_window_policy.h"

namespace vellmoor::gtk {

namespace {

// Both ways in end here: the engine asks its new-window policy for a link with a target, and
// calls `create` for window.open. Whichever comes first decides; the engine asks nothing more
// once the new-window policy is ignored, and a `create` that makes no view opens nothing.
void decide(WebKitNavigationAction* action, const OpenInBrowser& open_outside) {
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string url = uri ? uri : "";
  const bool gesture = webkit_navigation_action_is_user_gesture(action);
  if (decide_new_window(url, gesture) == NewWindowVerdict::OpenOutside) {
    open_outside(url);
    return;
  }
  std::fprintf(stderr, "a page asked for a new window%s; nothing opens: %.200s\n",
               gesture ? "" : " without the player", url.c_str());
}

gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer data) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) return FALSE;
  webkit_policy_decision_ignore(decision);
  decide(webkit_navigation_policy_decision_get_navigation_action(
             WEBKIT_NAVIGATION_POLICY_DECISION(decision)),
         *static_cast<OpenInBrowser*>(data));
  return TRUE;
}

GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
  decide(action, *static_cast<OpenInBrowser*>(data));
  return nullptr;
}

}  // namespace

void answer_new_window_requests(WebKitWebView* view, OpenInBrowser open_outside) {
  auto* shared = new OpenInBrowser(std::move(open_outside));
  g_object_set_data_full(G_OBJECT(view), "vellmoor-new-windows", shared,
                         [](gpointer data) { delete static_cast<OpenInBrowser*>(data); });
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), shared);
  g_signal_connect(view, "create", G_CALLBACK(on_create), shared);
}

}  // namespace vellmoor::gtk
