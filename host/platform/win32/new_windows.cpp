/*
 * Answers a web view's request for a new window by marking it handled first, then either passing
 * the address to the supplied callback or logging that nothing opens.
 */
#include "platform/win32/new_windows.h"

#include <cstdio>
#include <string>

#include "platform/win32/wide_text.h"
#include "policy/new_window_policy.h"

namespace vellmoor::win32 {

HRESULT on_new_window_requested(ICoreWebView2NewWindowRequestedEventArgs* args,
                                const OpenInBrowser& open_outside) {
  // Handled without a new web view: the engine opens nothing and window.open gets null.
  const HRESULT handled = args->put_Handled(TRUE);
  LPWSTR uri = nullptr;
  BOOL gesture = FALSE;
  // If the address or the gesture cannot be read, the request stays handled and ends without a
  // callback or a log line.
  if (FAILED(args->get_Uri(&uri)) || FAILED(args->get_IsUserInitiated(&gesture))) return handled;
  const std::string url = take_string(uri);
  if (decide_new_window(url, gesture) == NewWindowVerdict::OpenOutside) {
    open_outside(url);
    return handled;
  }
  std::fprintf(stderr, "a page asked for a new window%s; nothing opens: %.200s\n",
               gesture ? "" : " without the player", url.c_str());
  return handled;
}

}  // namespace vellmoor::win32
