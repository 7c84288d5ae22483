#include "platform/win32/downloads.h"

#include <cstdio>
#include <string>

#include "platform/win32/com_ptr.h"
#include "platform/win32/wide_text.h"
#include "policy/download_policy.h"

namespace vellmoor::win32 {

HRESULT on_download_starting(ICoreWebView2DownloadStartingEventArgs* args,
                             const FollowedLinks& followed, const OpenInBrowser& open_in_browser) {
  // Cancelled before the engine asks where to save it, and without its download bar.
  const HRESULT cancelled = args->put_Cancel(TRUE);
  args->put_Handled(TRUE);
  ComPtr<ICoreWebView2DownloadOperation> download;
  LPWSTR uri = nullptr;
  std::string url;
  if (SUCCEEDED(args->get_DownloadOperation(download.put())) && download &&
      SUCCEEDED(download->get_Uri(&uri)))
    url = take_string(uri);
  // This host has no save dialog yet: it asks the rule as for a window where nothing is saved,
  // and any verdict but the hand-off to the browser is a refusal.
  const DownloadTrigger trigger =
      followed.contains(url) ? DownloadTrigger::FollowedLink : DownloadTrigger::Script;
  if (!url.empty() &&
      decide_download({WindowKind::Other, trigger, url, false}) == DownloadVerdict::OpenInBrowser) {
    open_in_browser(url);
    return cancelled;
  }
  std::fprintf(stderr, "a download was refused: nothing is saved without the player\n");
  return cancelled;
}

}  // namespace vellmoor::win32
