#include "policy/download_policy.h"

#include "policy/browser_handoff.h"

namespace vellmoor {

DownloadVerdict decide_download(std::string_view url, bool player_asked) {
  return player_asked && opens_in_browser(url) ? DownloadVerdict::CancelAndOpenInBrowser
                                               : DownloadVerdict::Cancel;
}

}  // namespace vellmoor
