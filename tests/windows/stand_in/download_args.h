// The arguments of DownloadStarting and the download they describe. The host's answers (Cancel,
// ResultFilePath, Handled) count only while the event waits for them: in a handler, or before the
// deferral taken in it is completed; later ones are refused with ERROR_INVALID_STATE.
#pragma once

#include <string>

#include "com_object.h"
#include "deferral.h"
#include "platform/win32/com_ptr.h"
#include "text.h"

namespace stand_in {

// The download as the host sees it. It is counted apart from the event's arguments, so a host that
// keeps a reference can still ask for the state after they are gone.
class DownloadOperation final : public Object<ICoreWebView2DownloadOperation> {
 public:
  DownloadOperation(std::string uri, std::string mime, std::string suggested_path);
  STAND_IN_NOT_IMPLEMENTED(add_BytesReceivedChanged, ICoreWebView2BytesReceivedChangedEventHandler*,
                           EventRegistrationToken*)
  STAND_IN_NOT_IMPLEMENTED(remove_BytesReceivedChanged, EventRegistrationToken)
  STAND_IN_NOT_IMPLEMENTED(add_EstimatedEndTimeChanged,
                           ICoreWebView2EstimatedEndTimeChangedEventHandler*,
                           EventRegistrationToken*)
  STAND_IN_NOT_IMPLEMENTED(remove_EstimatedEndTimeChanged, EventRegistrationToken)
  STAND_IN_NOT_IMPLEMENTED(add_StateChanged, ICoreWebView2StateChangedEventHandler*,
                           EventRegistrationToken*)
  STAND_IN_NOT_IMPLEMENTED(remove_StateChanged, EventRegistrationToken)
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* out) override;
  HRESULT STDMETHODCALLTYPE get_ContentDisposition(LPWSTR* out) override;
  HRESULT STDMETHODCALLTYPE get_MimeType(LPWSTR* out) override;
  HRESULT STDMETHODCALLTYPE get_TotalBytesToReceive(INT64* out) override;
  HRESULT STDMETHODCALLTYPE get_BytesReceived(INT64* out) override;
  STAND_IN_NOT_IMPLEMENTED(get_EstimatedEndTime, LPWSTR*)
  HRESULT STDMETHODCALLTYPE get_ResultFilePath(LPWSTR* out) override;
  HRESULT STDMETHODCALLTYPE get_State(COREWEBVIEW2_DOWNLOAD_STATE* out) override;
  STAND_IN_NOT_IMPLEMENTED(get_InterruptReason, COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON*)
  STAND_IN_NOT_IMPLEMENTED(Cancel)
  STAND_IN_NOT_IMPLEMENTED(Pause)
  STAND_IN_NOT_IMPLEMENTED(Resume)
  STAND_IN_NOT_IMPLEMENTED(get_CanResume, BOOL*)

  void set_result_path(std::string path) { m_path = std::move(path); }
  // Set once per download by raise_download_starting: COMPLETED after the file is written,
  // INTERRUPTED when the host cancelled or the write failed.
  void set_state(COREWEBVIEW2_DOWNLOAD_STATE state) { m_state = state; }

 private:
  // m_path starts as the suggested path and follows DownloadStartingArgs::put_ResultFilePath.
  std::string m_uri, m_mime, m_path;
  COREWEBVIEW2_DOWNLOAD_STATE m_state = COREWEBVIEW2_DOWNLOAD_STATE_IN_PROGRESS;
};

// The event's arguments, which hold the host's answers until the download acts on them. Whoever
// raises the event must call deferral().after_handlers once the handlers returned: until then the
// event counts as open and takes answers.
class DownloadStartingArgs final : public Object<ICoreWebView2DownloadStartingEventArgs> {
 public:
  // `suggested_path`: where the runtime would save the file by itself.
  DownloadStartingArgs(std::string uri, std::string mime, std::string suggested_path);
  HRESULT STDMETHODCALLTYPE get_DownloadOperation(ICoreWebView2DownloadOperation** out) override;
  HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* out) override;
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) override;
  HRESULT STDMETHODCALLTYPE get_ResultFilePath(LPWSTR* out) override;
  HRESULT STDMETHODCALLTYPE put_ResultFilePath(LPCWSTR path) override;
  HRESULT STDMETHODCALLTYPE get_Handled(BOOL* out) override;
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) override;
  HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** out) override;

  Deferrable& deferral() { return m_deferral; }
  // The answers below are final only when the function given to after_handlers runs; read earlier,
  // they may still be changed under a deferral.
  bool cancelled() const { return m_cancel; }
  bool handled() const { return m_handled; }
  const std::string& result_path() const { return m_path; }
  // Valid as long as these arguments are, which hold the reference.
  DownloadOperation& operation() { return *m_operation.get(); }

 private:
  vellmoor::win32::ComPtr<DownloadOperation> m_operation;
  Deferrable m_deferral;
  // Left alone by the host, the download goes ahead and is saved.
  BOOL m_cancel = FALSE, m_handled = FALSE;
  std::string m_path;
};

}  // namespace stand_in
