// Downloads: the web view never writes a file. A download the player asked for by following a
// link goes to the default browser, which asks the player where to save it; any other is dropped.
#pragma once

#include <string_view>

namespace vellmoor {

enum class DownloadVerdict { Cancel, CancelAndOpenInBrowser };

// `player_asked`: the download answers a navigation the player started by following a link.
DownloadVerdict decide_download(std::string_view url, bool player_asked);

}  // namespace vellmoor
