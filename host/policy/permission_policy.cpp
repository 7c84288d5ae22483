/*
 * Answers permission requests from constant tables, with no state kept between calls. A request
 * for several kinds is put through the single-kind decision one kind at a time and stops at the
 * first denial. Whatever the tables do not list falls through to Deny or Unknown.
 */
#include "policy/permission_policy.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vellmoor {

namespace {

// The span owns nothing, so it must point at an array that lives as long as the table, as
// kGameGrants does.
struct WindowGrants {
  WindowKind window;
  std::span<const PermissionKind> granted;
};

// The game is a web page that needs the pointer for itself once the player clicks into it;
// nothing else a page can ask for serves the launcher or the game.
constexpr std::array kGameGrants{PermissionKind::PointerLock};

constexpr std::array<WindowGrants, 3> kGrants{{
    {WindowKind::Main, {}},
    {WindowKind::Game, kGameGrants},
    {WindowKind::Other, {}},
}};

// Several names may share one kind, and DeviceInfo, MediaKeys and MediaPlugins have no name here.
constexpr std::array<std::pair<std::string_view, PermissionKind>, 10> kNames{{
    {"notifications", PermissionKind::Notifications},
    {"push", PermissionKind::Notifications},
    {"geolocation", PermissionKind::Geolocation},
    {"camera", PermissionKind::Camera},
    {"microphone", PermissionKind::Microphone},
    {"display-capture", PermissionKind::ScreenCapture},
    {"clipboard-read", PermissionKind::Clipboard},
    {"clipboard-write", PermissionKind::Clipboard},
    {"storage-access", PermissionKind::WebsiteData},
    {"pointer-lock", PermissionKind::PointerLock},
}};

}  // namespace

PermissionAnswer decide_permission(WindowKind window, PermissionKind kind) {
  for (const WindowGrants& entry : kGrants) {
    if (entry.window != window) continue;
    return std::ranges::find(entry.granted, kind) != entry.granted.end() ? PermissionAnswer::Grant
                                                                         : PermissionAnswer::Deny;
  }
  // A window kind without a row in the table gets nothing.
  return PermissionAnswer::Deny;
}

PermissionAnswer decide_permission(WindowKind window, std::span<const PermissionKind> kinds) {
  // Without this line the loop would run zero times and an empty request would be granted.
  if (kinds.empty()) return PermissionAnswer::Deny;
  for (PermissionKind kind : kinds)
    if (decide_permission(window, kind) == PermissionAnswer::Deny) return PermissionAnswer::Deny;
  return PermissionAnswer::Grant;
}

PermissionKind permission_kind_for_name(std::string_view name) {
  for (const auto& [known, kind] : kNames)
    if (known == name) return kind;
  return PermissionKind::Unknown;
}

}  // namespace vellmoor
