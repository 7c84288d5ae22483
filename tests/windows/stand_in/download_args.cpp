/*
 * Shows the host a download that is about to start and takes its answers. DownloadStartingArgs
 * owns the DownloadOperation and a Deferrable; its setters ask the Deferrable whether the event is
 * still open, and raise_download_starting reads the answers once it no longer is. The path lives
 * in both objects, so a change has to reach both.
 */
#include "download_args.h"

#include <shlwapi.h>

namespace stand_in {

namespace {

// Either slash ends the folder part: "C:\a/save.zip" gives "save.zip", and a path without a slash
// is given back whole.
std::string file_name(const std::string& path) {
  const auto separator = path.find_last_of("\\/");
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

HRESULT give_bool(BOOL value, BOOL* out) {
  if (!out) return E_POINTER;
  *out = value;
  return S_OK;
}

}  // namespace

DownloadOperation::DownloadOperation(std::string uri, std::string mime, std::string suggested_path)
    : Object("ICoreWebView2DownloadOperation", {IID_ICoreWebView2DownloadOperation}),
      m_uri(std::move(uri)),
      m_mime(std::move(mime)),
      m_path(std::move(suggested_path)) {}

HRESULT DownloadOperation::get_Uri(LPWSTR* out) {
  STAND_IN_ENTER("get_Uri");
  return give_string(m_uri, out);
}

HRESULT DownloadOperation::get_ContentDisposition(LPWSTR* out) {
  STAND_IN_ENTER("get_ContentDisposition");
  // Put together from the path, as no header is kept: "C:\a\save.zip" gives attachment;
  // filename="save.zip".
  return give_string("attachment; filename=\"" + file_name(m_path) + "\"", out);
}

HRESULT DownloadOperation::get_MimeType(LPWSTR* out) {
  STAND_IN_ENTER("get_MimeType");
  return give_string(m_mime, out);
}

// The size is not known before the download starts, as with a response without a length.
HRESULT DownloadOperation::get_TotalBytesToReceive(INT64* out) {
  STAND_IN_ENTER("get_TotalBytesToReceive");
  if (!out) return E_POINTER;
  *out = -1;
  return S_OK;
}

HRESULT DownloadOperation::get_BytesReceived(INT64* out) {
  STAND_IN_ENTER("get_BytesReceived");
  if (!out) return E_POINTER;
  *out = 0;
  return S_OK;
}

HRESULT DownloadOperation::get_ResultFilePath(LPWSTR* out) {
  STAND_IN_ENTER("get_ResultFilePath");
  return give_string(m_path, out);
}

HRESULT DownloadOperation::get_State(COREWEBVIEW2_DOWNLOAD_STATE* out) {
  STAND_IN_ENTER("get_State");
  if (!out) return E_POINTER;
  *out = m_state;
  return S_OK;
}

// Members are initialised in the order the class declares them, so the operation copies
// `suggested_path` before m_path takes it by move. With m_path declared first, the operation would
// get an emptied string.
DownloadStartingArgs::DownloadStartingArgs(std::string uri, std::string mime,
                                           std::string suggested_path)
    : Object("ICoreWebView2DownloadStartingEventArgs",
             {IID_ICoreWebView2DownloadStartingEventArgs}),
      m_operation(vellmoor::win32::ComPtr<DownloadOperation>::adopt(
          new DownloadOperation(uri, std::move(mime), suggested_path))),
      m_deferral("DownloadStarting for " + uri),
      m_path(std::move(suggested_path)) {}

HRESULT DownloadStartingArgs::get_DownloadOperation(ICoreWebView2DownloadOperation** out) {
  STAND_IN_ENTER("get_DownloadOperation");
  if (!out) return E_POINTER;
  // The caller gets a reference of its own and has to release it.
  m_operation->AddRef();
  *out = m_operation.get();
  return S_OK;
}

HRESULT DownloadStartingArgs::get_Cancel(BOOL* out) {
  STAND_IN_ENTER("get_Cancel");
  return give_bool(m_cancel, out);
}

HRESULT DownloadStartingArgs::put_Cancel(BOOL cancel) {
  // Once the event is closed the call is refused here, before m_cancel changes, so the answer that
  // was acted on stays as it was.
  STAND_IN_ENTER_WHILE("put_Cancel", m_deferral.open() ? S_OK : kInvalidState);
  m_cancel = cancel;
  return S_OK;
}

HRESULT DownloadStartingArgs::get_ResultFilePath(LPWSTR* out) {
  STAND_IN_ENTER("get_ResultFilePath");
  return give_string(m_path, out);
}

HRESULT DownloadStartingArgs::put_ResultFilePath(LPCWSTR path) {
  STAND_IN_ENTER_WHILE("put_ResultFilePath", m_deferral.open() ? S_OK : kInvalidState);
  // The host gives the whole path, file name included.
  if (!path || PathIsRelativeW(path)) return E_INVALIDARG;
  // m_path is where the file gets written; the operation's copy is what it reports to the host.
  m_path = utf8(path);
  m_operation->set_result_path(m_path);
  return S_OK;
}

HRESULT DownloadStartingArgs::get_Handled(BOOL* out) {
  STAND_IN_ENTER("get_Handled");
  return give_bool(m_handled, out);
}

HRESULT DownloadStartingArgs::put_Handled(BOOL handled) {
  STAND_IN_ENTER_WHILE("put_Handled", m_deferral.open() ? S_OK : kInvalidState);
  m_handled = handled;
  return S_OK;
}

HRESULT DownloadStartingArgs::GetDeferral(ICoreWebView2Deferral** out) {
  // No STAND_IN_ENTER here, because Deferrable::get enters under the name "GetDeferral" itself.
  return m_deferral.get(out);
}

}  // namespace stand_in
