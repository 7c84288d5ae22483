// Who the launcher is: product name, version and identifiers.
#pragma once

#include <string_view>

namespace vellmoor::package {

inline constexpr std::string_view kProductName = "Vellmoor Launcher";
inline constexpr std::string_view kVersion = "1.0.0";
inline constexpr std::string_view kPackageName = "vellmoor-launcher";
// Reverse-domain name of the game website's host; also the GTK application id, the desktop
// entry's name and the folder of the web view's data.
inline constexpr std::string_view kAppId = "example.vellmoor.launcher";
// The Windows taskbar's and Start menu's identity of the launcher (its Application User Model
// ID): the running process and the installer's shortcut carry the same one.
inline constexpr std::string_view kAppUserModelId = "Vellmoor.Launcher";

}  // namespace vellmoor::package
