// The arguments of ProcessFailed, in their second version, which says why the process ended.
#pragma once

#include "com_object.h"
#include "text.h"

namespace stand_in {

// Carries one failure's kind and reason to the handlers. Both interface ids are listed because the
// second version extends the first, so a host may ask the same object for either. Each getter
// checks its out pointer before writing and returns E_POINTER for null.
class ProcessFailedArgs final : public Object<ICoreWebView2ProcessFailedEventArgs2> {
 public:
  ProcessFailedArgs(COREWEBVIEW2_PROCESS_FAILED_KIND kind,
                    COREWEBVIEW2_PROCESS_FAILED_REASON reason)
      : Object("ICoreWebView2ProcessFailedEventArgs",
               {IID_ICoreWebView2ProcessFailedEventArgs, IID_ICoreWebView2ProcessFailedEventArgs2}),
        m_kind(kind),
        m_reason(reason) {}
  HRESULT STDMETHODCALLTYPE get_ProcessFailedKind(COREWEBVIEW2_PROCESS_FAILED_KIND* out) override {
    STAND_IN_ENTER("get_ProcessFailedKind");
    if (!out) return E_POINTER;
    *out = m_kind;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Reason(COREWEBVIEW2_PROCESS_FAILED_REASON* out) override {
    STAND_IN_ENTER("get_Reason");
    if (!out) return E_POINTER;
    *out = m_reason;
    return S_OK;
  }
  // The exit code is 1 whatever the kind and reason, so a host under test cannot tell failures
  // apart by it.
  HRESULT STDMETHODCALLTYPE get_ExitCode(int* out) override {
    STAND_IN_ENTER("get_ExitCode");
    if (!out) return E_POINTER;
    *out = 1;
    return S_OK;
  }
  STAND_IN_NOT_IMPLEMENTED(get_ProcessDescription, LPWSTR*)
  STAND_IN_NOT_IMPLEMENTED(get_FrameInfosForFailedProcess, ICoreWebView2FrameInfoCollection**)

 private:
  // Written only by the constructor, so every handler reads the same values.
  COREWEBVIEW2_PROCESS_FAILED_KIND m_kind;
  COREWEBVIEW2_PROCESS_FAILED_REASON m_reason;
};

}  // namespace stand_in
