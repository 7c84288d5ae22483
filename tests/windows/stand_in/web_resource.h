// A request the page makes that a filter of the view matched, the response the host makes for it
// through the environment, and the arguments of WebResourceRequested that carry both.
#pragma once

#include <map>
#include <string>

#include "com_object.h"
#include "deferral.h"
#include "platform/win32/com_ptr.h"

namespace stand_in {

class WebResourceRequest final : public Object<ICoreWebView2WebResourceRequest> {
 public:
  explicit WebResourceRequest(std::string uri);
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* out) override;
  STAND_IN_NOT_IMPLEMENTED(put_Uri, LPCWSTR)
  HRESULT STDMETHODCALLTYPE get_Method(LPWSTR* out) override;
  STAND_IN_NOT_IMPLEMENTED(put_Method, LPCWSTR)
  HRESULT STDMETHODCALLTYPE get_Content(IStream** out) override;
  STAND_IN_NOT_IMPLEMENTED(put_Content, IStream*)
  STAND_IN_NOT_IMPLEMENTED(get_Headers, ICoreWebView2HttpRequestHeaders**)

 private:
  std::string m_uri;
};

// What the page receives: read when the request is settled, from the stream's position then.
struct ReceivedResponse {
  int status = 0;
  std::string reason;
  std::map<std::string, std::string> headers;
  std::string body;
  // The media type of Content-Type, lower case and without its parameters.
  std::string mime() const;
};

class WebResourceResponse final : public Object<ICoreWebView2WebResourceResponse> {
 public:
  WebResourceResponse(IStream* content, int status, std::string reason, std::string headers);
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
  HRESULT STDMETHODCALLTYPE get_Content(IStream** out) override;
  HRESULT STDMETHODCALLTYPE put_Content(IStream* content) override;
  STAND_IN_NOT_IMPLEMENTED(get_Headers, ICoreWebView2HttpResponseHeaders**)
  HRESULT STDMETHODCALLTYPE get_StatusCode(int* out) override;
  HRESULT STDMETHODCALLTYPE put_StatusCode(int status) override;
  HRESULT STDMETHODCALLTYPE get_ReasonPhrase(LPWSTR* out) override;
  HRESULT STDMETHODCALLTYPE put_ReasonPhrase(LPCWSTR reason) override;

  // A response object that the stand-in's environment made answers this IID with itself.
  static const IID kOwnIid;
  ReceivedResponse receive() const;

 private:
  vellmoor::win32::ComPtr<IStream> m_content;
  int m_status;
  std::string m_reason, m_headers;
};

class WebResourceRequestedArgs final : public Object<ICoreWebView2WebResourceRequestedEventArgs2> {
 public:
  WebResourceRequestedArgs(std::string uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context,
                           COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS source);
  HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** out) override;
  HRESULT STDMETHODCALLTYPE get_Response(ICoreWebView2WebResourceResponse** out) override;
  HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* response) override;
  HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** out) override;
  HRESULT STDMETHODCALLTYPE get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT* out) override;
  HRESULT STDMETHODCALLTYPE
  get_RequestedSourceKind(COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS* out) override;

  Deferrable& deferral() { return m_deferral; }
  // The request is answered or left for good: a response put after this is refused.
  void settle() { m_settled = true; }
  WebResourceResponse* response() const { return m_response.get(); }

 private:
  vellmoor::win32::ComPtr<WebResourceRequest> m_request;
  COREWEBVIEW2_WEB_RESOURCE_CONTEXT m_context;
  COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS m_source;
  Deferrable m_deferral;
  vellmoor::win32::ComPtr<WebResourceResponse> m_response;
  bool m_settled = false;
};

}  // namespace stand_in
