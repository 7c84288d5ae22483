/*
 * Answers a web view's two permission signals through decide_permission, so a page that queries a
 * permission and one that requests it are both judged there. The request handler turns the
 * engine's request object into a list of permission kinds, and the query handler turns a
 * permission name into one kind. Both add the window's kind, which travels as the signals' user
 * data, and reply to the engine before they return.
 */
#include "platform/gtk/permissions.h"

#include <vector>

#include "policy/permission_policy.h"

namespace vellmoor::gtk {

namespace {

// Deprecated since the engine installs codecs itself, but still a type it may send; named by
// its type name so that the deprecation does not reach this build.
bool is_media_plugins_request(WebKitPermissionRequest* request) {
  // The lookup gives 0 while the type is not registered; no request of that type can exist then,
  // so the answer is false.
  GType type = g_type_from_name("WebKitInstallMissingMediaPluginsPermissionRequest");
  return type && G_TYPE_CHECK_INSTANCE_TYPE(request, type);
}

std::vector<PermissionKind> kinds_of(WebKitPermissionRequest* request) {
  if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
    auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
    std::vector<PermissionKind> kinds;
    // One request may name several devices: microphone and camera together give {Microphone,
    // Camera}, and the policy sees both before the single answer is given.
    if (webkit_user_media_permission_is_for_audio_device(media))
      kinds.push_back(PermissionKind::Microphone);
    if (webkit_user_media_permission_is_for_video_device(media))
      kinds.push_back(PermissionKind::Camera);
    if (webkit_user_media_permission_is_for_display_device(media))
      kinds.push_back(PermissionKind::ScreenCapture);
    // Keeps the list from being empty, so the policy judges Unknown and not a request without
    // kinds.
    if (kinds.empty()) kinds.push_back(PermissionKind::Unknown);
    return kinds;
  }
  if (WEBKIT_IS_POINTER_LOCK_PERMISSION_REQUEST(request)) return {PermissionKind::PointerLock};
  if (WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(request)) return {PermissionKind::Geolocation};
  if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request)) return {PermissionKind::Notifications};
  if (WEBKIT_IS_CLIPBOARD_PERMISSION_REQUEST(request)) return {PermissionKind::Clipboard};
  if (WEBKIT_IS_DEVICE_INFO_PERMISSION_REQUEST(request)) return {PermissionKind::DeviceInfo};
  if (WEBKIT_IS_MEDIA_KEY_SYSTEM_PERMISSION_REQUEST(request)) return {PermissionKind::MediaKeys};
  if (WEBKIT_IS_WEBSITE_DATA_ACCESS_PERMISSION_REQUEST(request))
    return {PermissionKind::WebsiteData};
  if (is_media_plugins_request(request)) return {PermissionKind::MediaPlugins};
  return {PermissionKind::Unknown};
}

gboolean on_permission_request(WebKitWebView*, WebKitPermissionRequest* request, gpointer data) {
  // The pointer carries the enum's number itself; it must not be dereferenced or freed.
  auto kind = static_cast<WindowKind>(GPOINTER_TO_INT(data));
  if (decide_permission(kind, kinds_of(request)) == PermissionAnswer::Grant) {
    webkit_permission_request_allow(request);
  } else {
    webkit_permission_request_deny(request);
  }
  // TRUE ends the signal's emission, so no later handler answers the same request again.
  return TRUE;
}

gboolean on_permission_query(WebKitWebView*, WebKitPermissionStateQuery* query, gpointer data) {
  auto kind = static_cast<WindowKind>(GPOINTER_TO_INT(data));
  PermissionKind asked = permission_kind_for_name(webkit_permission_state_query_get_name(query));
  webkit_permission_state_query_finish(query,
                                       decide_permission(kind, asked) == PermissionAnswer::Grant
                                           ? WEBKIT_PERMISSION_STATE_GRANTED
                                           : WEBKIT_PERMISSION_STATE_DENIED);
  return TRUE;
}

}  // namespace

void answer_permission_requests(WebKitWebView* view, WindowKind kind) {
  gpointer data = GINT_TO_POINTER(static_cast<int>(kind));
  g_signal_connect(view, "permission-request", G_CALLBACK(on_permission_request), data);
  g_signal_connect(view, "query-permission-state", G_CALLBACK(on_permission_query), data);
}

}  // namespace vellmoor::gtk
