#include "policy/download_policy.h"

#include "base/url_scheme.h"
#include "policy/browser_handoff.h"

namespace vellmoor {

namespace {

// A Blob or a data: address holds bytes the page made itself: no browser could fetch them again.
bool made_by_the_page(std::string_view url) {
  const auto scheme = url_scheme(url);
  return scheme && (*scheme == "blob" || *scheme == "data");
}

}  // namespace

DownloadVerdict decide_download(const DownloadRequest& request) {
  if (request.trigger == DownloadTrigger::FollowedLink && opens_in_browser(request.url))
    return DownloadVerdict::OpenInBrowser;
  // With no navigation before it nothing says the player's gesture was behind it, nor against
  // it: the save dialog asks, and nothing is written without the player's Save.
  if (request.window == WindowKind::Game && request.trigger != DownloadTrigger::Script &&
      !request.asking && made_by_the_page(request.url))
    return DownloadVerdict::AskWhereToSave;
  return DownloadVerdict::Refuse;
}

}  // namespace vellmoor
