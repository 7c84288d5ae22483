// Downloads: the web view never writes a file. One the player asked for by following a link goes
// to the default browser, by the core's rule; any other is dropped.
#pragma once

#include "platform/win32/followed_links.h"
#include "platform/win32/open_in_browser.h"
#include "platform/win32/webview2_support.h"

namespace vellmoor::win32 {

HRESULT on_download_starting(ICoreWebView2DownloadStartingEventArgs* args,
                             const FollowedLinks& followed, const OpenInBrowser& open_in_browser);

}  // namespace vellmoor::win32
