// Where the packed page is served from. WebKitGTK hands only custom schemes to the
// application, so the origin is a scheme of the launcher's own with the host "localhost".
#pragma once

#include <string_view>

namespace vellmoor {

inline constexpr std::string_view kAssetScheme = "vellmoor";
inline constexpr std::string_view kAssetOrigin = "vellmoor://localhost";

}  // namespace vellmoor
