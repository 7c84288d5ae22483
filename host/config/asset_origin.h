// Where the packed page is served from. WebKitGTK hands only custom schemes to the application,
// so there the origin is a scheme of the launcher's own with the host "localhost". WebView2
// hands the application the requests for a host name it filters, so there the origin is that
// host name, the launcher's scheme name under the reserved name "localhost", over http.
#pragma once

#include <string_view>

namespace vellmoor {

// The launcher's own scheme name; on Windows it names the asset origin's host.
inline constexpr std::string_view kAssetScheme = "vellmoor";

// Also as a macro, so that a literal can begin with it: VELLMOOR_ASSET_ORIGIN "/index.html".
#ifdef _WIN32
#define VELLMOOR_ASSET_ORIGIN "http://vellmoor.localhost"
#else
#define VELLMOOR_ASSET_ORIGIN "vellmoor://localhost"
#endif
inline constexpr std::string_view kAssetOrigin = VELLMOOR_ASSET_ORIGIN;

}  // namespace vellmoor
