/*
 * Answers the engine's permission event on the spot: a table turns the engine's kind into the
 * core's, the core decides for the kind of window that asked, and the answer goes back into the
 * event's arguments. Allow or deny is written in both cases, because a state left at its default
 * lets the engine prompt the player itself.
 */
#include "platform/win32/permissions.h"

#include <utility>

namespace vellmoor::win32 {

namespace {

constexpr std::pair<COREWEBVIEW2_PERMISSION_KIND, PermissionKind> kKinds[] = {
    {COREWEBVIEW2_PERMISSION_KIND_MICROPHONE, PermissionKind::Microphone},
    {COREWEBVIEW2_PERMISSION_KIND_CAMERA, PermissionKind::Camera},
    {COREWEBVIEW2_PERMISSION_KIND_GEOLOCATION, PermissionKind::Geolocation},
    {COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS, PermissionKind::Notifications},
    {COREWEBVIEW2_PERMISSION_KIND_CLIPBOARD_READ, PermissionKind::Clipboard},
};

}  // namespace

PermissionKind permission_kind_of(COREWEBVIEW2_PERMISSION_KIND kind) {
  // Kinds outside the table fall through, so one that a newer engine brings reaches the core as
  // Unknown.
  for (const auto& [engine, core] : kKinds)
    if (engine == kind) return core;
  return PermissionKind::Unknown;
}

HRESULT on_permission_requested(WindowKind window,
                                ICoreWebView2PermissionRequestedEventArgs* args) {
  COREWEBVIEW2_PERMISSION_KIND kind = COREWEBVIEW2_PERMISSION_KIND_UNKNOWN_PERMISSION;
  // A kind that cannot be read is an unknown one, and denied.
  if (FAILED(args->get_PermissionKind(&kind)))
    kind = COREWEBVIEW2_PERMISSION_KIND_UNKNOWN_PERMISSION;
  const bool grant = decide_permission(window, permission_kind_of(kind)) == PermissionAnswer::Grant;
  return args->put_State(grant ? COREWEBVIEW2_PERMISSION_STATE_ALLOW
                               : COREWEBVIEW2_PERMISSION_STATE_DENY);
}

}  // namespace vellmoor::win32
