#include "platform/win32/downloads.h"

#include <shlwapi.h>

#include <cstdio>
#include <string>

#include "platform/win32/com_ptr.h"
#include "platform/win32/hresult_text.h"
#include "platform/win32/wide_text.h"
#include "policy/download_name.h"
#include "policy/download_policy.h"

namespace vellmoor::win32 {

namespace {

std::string download_url(ICoreWebView2DownloadStartingEventArgs* args) {
  ComPtr<ICoreWebView2DownloadOperation> download;
  LPWSTR uri = nullptr;
  if (FAILED(args->get_DownloadOperation(download.put())) || !download ||
      FAILED(download->get_Uri(&uri)))
    return {};
  return take_string(uri);
}

// The engine's suggestion is a whole path in the player's downloads folder; only its file name,
// which comes from the page, is proposed, made safe.
std::string proposed_name(ICoreWebView2DownloadStartingEventArgs* args) {
  LPWSTR suggested = nullptr;
  if (FAILED(args->get_ResultFilePath(&suggested)) || !suggested) return safe_download_name("");
  const std::string name = to_utf8(PathFindFileNameW(suggested));
  CoTaskMemFree(suggested);
  return safe_download_name(name);
}

// Cancelled before the engine asks where to save it, and without its download bar.
HRESULT cancel(ICoreWebView2DownloadStartingEventArgs* args) {
  const HRESULT cancelled = args->put_Cancel(TRUE);
  args->put_Handled(TRUE);
  return cancelled;
}

// The player's answer: the engine writes to the chosen path, or the download is cancelled. Either
// way the engine goes on once the deferral is completed.
void carry_out(ICoreWebView2DownloadStartingEventArgs* args, ICoreWebView2Deferral* deferral,
               const std::optional<std::wstring>& chosen) {
  if (chosen) {
    if (HRESULT put = args->put_ResultFilePath(chosen->c_str()); FAILED(put)) {
      std::fprintf(stderr, "a download was not saved: %s\n",
                   hresult_text("the engine refused the chosen file", put).c_str());
      cancel(args);
    } else {
      args->put_Handled(TRUE);
    }
  } else {
    cancel(args);
  }
  deferral->Complete();
}

}  // namespace

HRESULT on_download_starting(ICoreWebView2DownloadStartingEventArgs* args, DownloadWindow& window) {
  const std::string url = download_url(args);
  // WebView2 starts a page's link with `download` (a game's export) as a download alone, with no
  // NavigationStarting before it to carry the player's gesture; the rule has the save dialog ask.
  const DownloadTrigger trigger =
      window.navigations.take(url).value_or(DownloadTrigger::NoNavigation);
  const DownloadVerdict verdict =
      url.empty() ? DownloadVerdict::Refuse
                  : decide_download({window.kind, trigger, url, *window.asking});
  if (verdict == DownloadVerdict::AskWhereToSave) {
    ComPtr<ICoreWebView2Deferral> deferral;
    if (HRESULT deferred = args->GetDeferral(deferral.put()); FAILED(deferred) || !deferral) {
      std::fprintf(stderr, "a download was not saved: %s\n",
                   hresult_text("the engine would not wait for the save dialog",
                                FAILED(deferred) ? deferred : E_POINTER)
                       .c_str());
      return cancel(args);
    }
    *window.asking = true;
    window.ask_where_to_save(SaveQuestion(
        proposed_name(args), [args = ComPtr(args), deferral,
                              asking = window.asking](std::optional<std::wstring> chosen) {
          *asking = false;
          carry_out(args.get(), deferral.get(), chosen);
        }));
    return S_OK;
  }
  const HRESULT cancelled = cancel(args);
  if (verdict == DownloadVerdict::OpenInBrowser) {
    window.open_in_browser(url);
    return cancelled;
  }
  std::fprintf(stderr, "a download was refused: nothing is saved without the player\n");
  return cancelled;
}

}  // namespace vellmoor::win32
