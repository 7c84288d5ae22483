/*
 * Holds a request on its way to the host and the response on its way back. The event arguments own
 * the request and, once the host puts one, the response, which is accepted only while the request
 * is unsettled and its deferral open. Such a response must answer a private IID, which gives back
 * the concrete class behind the interface pointer. receive() then turns it into plain data,
 * splitting the header text and draining the content stream, and mime() reads the media type from
 * those headers.
 */
#include "web_resource.h"

#include <algorithm>
#include <cctype>

#include "text.h"

namespace stand_in {

// {6b0d3c52-8f5e-4d59-9a0e-2f1c7a3e5d10}: no interface of the SDK's; the stand-in's own mark.
const IID WebResourceResponse::kOwnIid = {
    0x6b0d3c52, 0x8f5e, 0x4d59, {0x9a, 0x0e, 0x2f, 0x1c, 0x7a, 0x3e, 0x5d, 0x10}};

WebResourceRequest::WebResourceRequest(std::string uri)
    : Object("ICoreWebView2WebResourceRequest", {IID_ICoreWebView2WebResourceRequest}),
      m_uri(std::move(uri)) {}

HRESULT WebResourceRequest::get_Uri(LPWSTR* out) {
  STAND_IN_ENTER("get_Uri");
  return give_string(m_uri, out);
}

HRESULT WebResourceRequest::get_Method(LPWSTR* out) {
  STAND_IN_ENTER("get_Method");
  return give_string("GET", out);
}

HRESULT WebResourceRequest::get_Content(IStream** out) {
  STAND_IN_ENTER("get_Content");
  if (!out) return E_POINTER;
  *out = nullptr;  // a GET has no body
  return S_OK;
}

// "Text/HTML; charset=utf-8" gives "text/html": the value is cut at the first semicolon, stripped
// of white space and lowered. Without a Content-Type header the result is empty.
std::string ReceivedResponse::mime() const {
  for (const auto& [name, value] : headers) {
    // The length goes first because std::equal reads as many characters of the literal as the name
    // has. The map keeps names as the host spelled them, so the comparison lowers each character
    // of the name.
    if (name.size() != 12 ||
        !std::equal(name.begin(), name.end(), "content-type", [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == b;
        }))
      continue;
    std::string type = value.substr(0, value.find(';'));
    type.erase(
        std::remove_if(type.begin(), type.end(), [](unsigned char c) { return std::isspace(c); }),
        type.end());
    std::transform(type.begin(), type.end(), type.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return type;
  }
  return {};
}

WebResourceResponse::WebResourceResponse(IStream* content, int status, std::string reason,
                                         std::string headers)
    : Object("ICoreWebView2WebResourceResponse", {IID_ICoreWebView2WebResourceResponse}),
      m_content(content),
      m_status(status),
      m_reason(std::move(reason)),
      m_headers(std::move(headers)) {}

// The private IID is answered here because it is not among those given to Object. The pointer
// stored is a WebResourceResponse*, which put_Response relies on, and it carries a reference for
// the caller.
HRESULT WebResourceResponse::QueryInterface(REFIID iid, void** object) {
  if (object && IsEqualIID(iid, kOwnIid)) {
    AddRef();
    *object = this;
    return S_OK;
  }
  return Object::QueryInterface(iid, object);
}

HRESULT WebResourceResponse::get_Content(IStream** out) {
  STAND_IN_ENTER("get_Content");
  if (!out) return E_POINTER;
  *out = m_content.get();
  // A response without content succeeds with a null stream.
  if (*out) (*out)->AddRef();
  return S_OK;
}

HRESULT WebResourceResponse::put_Content(IStream* content) {
  STAND_IN_ENTER("put_Content");
  m_content = vellmoor::win32::ComPtr<IStream>(content);
  return S_OK;
}

HRESULT WebResourceResponse::get_StatusCode(int* out) {
  STAND_IN_ENTER("get_StatusCode");
  if (!out) return E_POINTER;
  *out = m_status;
  return S_OK;
}

HRESULT WebResourceResponse::put_StatusCode(int status) {
  STAND_IN_ENTER("put_StatusCode");
  m_status = status;
  return S_OK;
}

HRESULT WebResourceResponse::get_ReasonPhrase(LPWSTR* out) {
  STAND_IN_ENTER("get_ReasonPhrase");
  return give_string(m_reason, out);
}

HRESULT WebResourceResponse::put_ReasonPhrase(LPCWSTR reason) {
  STAND_IN_ENTER("put_ReasonPhrase");
  m_reason = utf8(reason);
  return S_OK;
}

// Draining the content moves the stream's position, so a second call reads on from where the first
// stopped instead of repeating the body.
ReceivedResponse WebResourceResponse::receive() const {
  ReceivedResponse received{m_status, m_reason, {}, {}};
  // The headers as the host gives them: "Name: value" lines.
  std::size_t start = 0;
  while (start < m_headers.size()) {
    std::size_t end = m_headers.find('\n', start);
    // The last line needs no newline: its end becomes the length of the text, and the next start
    // lies beyond it, which ends the loop.
    if (end == std::string::npos) end = m_headers.size();
    std::string line = m_headers.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t colon = line.find(':');
    // A line without a colon is skipped, and a name given twice in the same spelling keeps its
    // later value. "A:  1" is stored as "A" with "1".
    if (colon != std::string::npos) {
      std::size_t value = colon + 1;
      while (value < line.size() && line[value] == ' ') ++value;
      received.headers[line.substr(0, colon)] = line.substr(value);
    }
    start = end + 1;
  }
  if (m_content) {
    char buffer[8192];
    ULONG read = 0;
    // The end of the stream shows as zero bytes read, since Read may still report success there. A
    // failed read ends the loop too, and the body keeps what came before it.
    while (SUCCEEDED(m_content->Read(buffer, sizeof(buffer), &read)) && read > 0)
      received.body.append(buffer, read);
  }
  return received;
}

WebResourceRequestedArgs::WebResourceRequestedArgs(
    std::string uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context,
    COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS source)
    : Object("ICoreWebView2WebResourceRequestedEventArgs",
             {IID_ICoreWebView2WebResourceRequestedEventArgs,
              IID_ICoreWebView2WebResourceRequestedEventArgs2}),
      m_request(vellmoor::win32::ComPtr<WebResourceRequest>::adopt(new WebResourceRequest(uri))),
      m_context(context),
      m_source(source),
      m_deferral("WebResourceRequested for " + uri) {}

HRESULT WebResourceRequestedArgs::get_Request(ICoreWebView2WebResourceRequest** out) {
  STAND_IN_ENTER("get_Request");
  if (!out) return E_POINTER;
  m_request->AddRef();
  *out = m_request.get();
  return S_OK;
}

// Succeeds with null until the host has put a response.
HRESULT WebResourceRequestedArgs::get_Response(ICoreWebView2WebResourceResponse** out) {
  STAND_IN_ENTER("get_Response");
  if (!out) return E_POINTER;
  *out = m_response.get();
  if (*out) (*out)->AddRef();
  return S_OK;
}

HRESULT WebResourceRequestedArgs::put_Response(ICoreWebView2WebResourceResponse* response) {
  STAND_IN_ENTER("put_Response");
  // A response counts only while the request waits for one: in a handler, or before the
  // deferral taken in it is completed.
  if (m_settled || !m_deferral.open()) return kInvalidState;
  // Null takes back a response put earlier, so response() gives null again.
  if (!response) {
    m_response.reset();
    return S_OK;
  }
  // Only a response of this runtime's environment can be carried to the page.
  vellmoor::win32::ComPtr<WebResourceResponse> own;
  // An object that does not know the private IID is refused, and a response put earlier stays in
  // place.
  if (FAILED(response->QueryInterface(WebResourceResponse::kOwnIid,
                                      reinterpret_cast<void**>(own.put()))))
    return E_INVALIDARG;
  m_response = own;
  return S_OK;
}

HRESULT WebResourceRequestedArgs::GetDeferral(ICoreWebView2Deferral** out) {
  return m_deferral.get(out);
}

HRESULT WebResourceRequestedArgs::get_ResourceContext(COREWEBVIEW2_WEB_RESOURCE_CONTEXT* out) {
  STAND_IN_ENTER("get_ResourceContext");
  if (!out) return E_POINTER;
  *out = m_context;
  return S_OK;
}

HRESULT WebResourceRequestedArgs::get_RequestedSourceKind(
    COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS* out) {
  STAND_IN_ENTER("get_RequestedSourceKind");
  if (!out) return E_POINTER;
  *out = m_source;
  return S_OK;
}

}  // namespace stand_in
