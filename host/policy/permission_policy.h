// The answer to every permission a page asks the web engine for. Nobody is asked: each window
// kind has a fixed table of what it grants, and everything else is denied.
#pragma once

#include <span>
#include <string_view>

#include "windows/window_kind.h"

namespace vellmoor {

enum class PermissionKind {
  Notifications,
  Geolocation,
  Camera,
  Microphone,
  ScreenCapture,
  Clipboard,
  DeviceInfo,   // the names of cameras and microphones
  MediaKeys,    // encrypted media key systems
  WebsiteData,  // storage access for a third-party frame
  PointerLock,
  MediaPlugins,  // installing missing media codecs
  Unknown,       // any request the engine adds later
};

enum class PermissionAnswer { Grant, Deny };

PermissionAnswer decide_permission(WindowKind window, PermissionKind kind);

// One request may ask for several kinds at once (camera and microphone); it is granted only
// when each of them is, and a request that names none is denied.
PermissionAnswer decide_permission(WindowKind window, std::span<const PermissionKind> kinds);

// The kind behind a name of the page's Permissions API (navigator.permissions.query), such as
// "geolocation" or "camera"; names the table does not know are Unknown.
PermissionKind permission_kind_for_name(std::string_view name);

}  // namespace vellmoor
