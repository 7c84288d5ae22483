// The arguments of the navigation events: NavigationStarting (and FrameNavigationStarting),
// SourceChanged, ContentLoading and NavigationCompleted.
#pragma once

#include <string>

#include "com_object.h"
#include "text.h"

namespace stand_in {

// Besides describing the navigation, this class carries an answer back: handlers write m_cancel
// through put_Cancel, and the raising code reads it through cancelled(). The interface has no
// deferral, so a host has to decide before its handler returns.
class NavigationStartingArgs final : public Object<ICoreWebView2NavigationStartingEventArgs> {
 public:
  NavigationStartingArgs(std::string uri, bool user, UINT64 id)
      : Object("ICoreWebView2NavigationStartingEventArgs",
               {IID_ICoreWebView2NavigationStartingEventArgs}),
        m_uri(std::move(uri)),
        m_user(user),
        m_id(id) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* out) override {
    STAND_IN_ENTER("get_Uri");
    return give_string(m_uri, out);
  }
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* out) override {
    STAND_IN_ENTER("get_IsUserInitiated");
    if (!out) return E_POINTER;
    *out = m_user;
    return S_OK;
  }
  // No redirect is modelled, so a host's branch for redirected navigations is not reached through
  // these arguments.
  HRESULT STDMETHODCALLTYPE get_IsRedirected(BOOL* out) override {
    STAND_IN_ENTER("get_IsRedirected");
    if (!out) return E_POINTER;
    *out = FALSE;
    return S_OK;
  }
  STAND_IN_NOT_IMPLEMENTED(get_RequestHeaders, ICoreWebView2HttpRequestHeaders**)
  HRESULT STDMETHODCALLTYPE get_Cancel(BOOL* out) override {
    STAND_IN_ENTER("get_Cancel");
    if (!out) return E_POINTER;
    *out = m_cancel;
    return S_OK;
  }
  // The last write wins: with two handlers, a later FALSE undoes an earlier TRUE.
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) override {
    STAND_IN_ENTER("put_Cancel");
    m_cancel = cancel;
    return S_OK;
  }
  // A host matches this event with ContentLoading and NavigationCompleted by the id. It is passed
  // in, not made here, so the raising code has to give the same one to all three.
  HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* out) override {
    STAND_IN_ENTER("get_NavigationId");
    if (!out) return E_POINTER;
    *out = m_id;
    return S_OK;
  }
  // For the raising code, not the host; it is final only once the handlers have returned, and
  // reads false if none of them called put_Cancel.
  bool cancelled() const { return m_cancel; }

 private:
  std::string m_uri;
  // A BOOL like the getter's out parameter; the constructor's bool becomes 1 or 0.
  BOOL m_user;
  UINT64 m_id;
  BOOL m_cancel = FALSE;
};

// The interface has no navigation id, so a handler learns from it only whether the document is
// new, not which navigation changed the source.
class SourceChangedArgs final : public Object<ICoreWebView2SourceChangedEventArgs> {
 public:
  explicit SourceChangedArgs(bool new_document)
      : Object("ICoreWebView2SourceChangedEventArgs", {IID_ICoreWebView2SourceChangedEventArgs}),
        m_new_document(new_document) {}
  HRESULT STDMETHODCALLTYPE get_IsNewDocument(BOOL* out) override {
    STAND_IN_ENTER("get_IsNewDocument");
    if (!out) return E_POINTER;
    *out = m_new_document;
    return S_OK;
  }

 private:
  BOOL m_new_document;
};

class ContentLoadingArgs final : public Object<ICoreWebView2ContentLoadingEventArgs> {
 public:
  // Both parameters are arithmetic and convert into each other silently, so swapped arguments
  // could still compile: keep the flag first and the id second.
  ContentLoadingArgs(bool error_page, UINT64 id)
      : Object("ICoreWebView2ContentLoadingEventArgs", {IID_ICoreWebView2ContentLoadingEventArgs}),
        m_error_page(error_page),
        m_id(id) {}
  HRESULT STDMETHODCALLTYPE get_IsErrorPage(BOOL* out) override {
    STAND_IN_ENTER("get_IsErrorPage");
    if (!out) return E_POINTER;
    *out = m_error_page;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* out) override {
    STAND_IN_ENTER("get_NavigationId");
    if (!out) return E_POINTER;
    *out = m_id;
    return S_OK;
  }

 private:
  BOOL m_error_page;
  UINT64 m_id;
};

// In its second version, which has the HTTP status.
class NavigationCompletedArgs final : public Object<ICoreWebView2NavigationCompletedEventArgs2> {
 public:
  // Both interface ids are listed because a handler is given the first version and has to query
  // for the second to reach the HTTP status. The three results are stored as given and not checked
  // against each other: success with status 404 would be reported just so, and keeping them
  // consistent is up to the caller.
  NavigationCompletedArgs(bool success, COREWEBVIEW2_WEB_ERROR_STATUS status, int http_status,
                          UINT64 id)
      : Object("ICoreWebView2NavigationCompletedEventArgs",
               {IID_ICoreWebView2NavigationCompletedEventArgs,
                IID_ICoreWebView2NavigationCompletedEventArgs2}),
        m_success(success),
        m_status(status),
        m_http_status(http_status),
        m_id(id) {}
  HRESULT STDMETHODCALLTYPE get_IsSuccess(BOOL* out) override {
    STAND_IN_ENTER("get_IsSuccess");
    if (!out) return E_POINTER;
    *out = m_success;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_WebErrorStatus(COREWEBVIEW2_WEB_ERROR_STATUS* out) override {
    STAND_IN_ENTER("get_WebErrorStatus");
    if (!out) return E_POINTER;
    *out = m_status;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_NavigationId(UINT64* out) override {
    STAND_IN_ENTER("get_NavigationId");
    if (!out) return E_POINTER;
    *out = m_id;
    return S_OK;
  }
  // The one member the second version adds to the first.
  HRESULT STDMETHODCALLTYPE get_HttpStatusCode(int* out) override {
    STAND_IN_ENTER("get_HttpStatusCode");
    if (!out) return E_POINTER;
    *out = m_http_status;
    return S_OK;
  }

 private:
  BOOL m_success;
  COREWEBVIEW2_WEB_ERROR_STATUS m_status;
  int m_http_status;
  UINT64 m_id;
};

}  // namespace stand_in
