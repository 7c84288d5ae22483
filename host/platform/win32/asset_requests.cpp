#include "platform/win32/asset_requests.h"

#include <shlwapi.h>

#include <cstdio>
#include <memory>

#include "base/worker_pool.h"
#include "config/asset_origin.h"
#include "platform/main_thread.h"
#include "platform/win32/com_ptr.h"
#include "platform/win32/wide_text.h"
#include "policy/asset_access.h"

namespace vellmoor::win32 {

namespace {

const wchar_t* reason_phrase(int status) {
  switch (status) {
    case 200:
      return L"OK";
    case 403:
      return L"Forbidden";
    case 404:
      return L"Not Found";
    case 503:
      return L"Service Unavailable";
    default:
      return L"Internal Server Error";
  }
}

std::wstring header_lines(const AssetResponse& answer) {
  std::string text;
  for (const auto& [name, value] : answer.headers) text += name + ": " + value + "\r\n";
  return to_wide(text);
}

AssetResponse plain_answer(int status, const std::string& text) {
  return {status, {{"Content-Type", "text/plain"}}, text};
}

// Hands the answer over. Should the engine not make the response, a bare one of the same status
// is tried, since a request left without any goes to the network.
void give_answer(ICoreWebView2Environment* environment,
                 ICoreWebView2WebResourceRequestedEventArgs* args, const AssetResponse& answer) {
  ComPtr<ICoreWebView2WebResourceResponse> response;
  HRESULT made = make_asset_response(environment, answer, response.put());
  if (FAILED(made)) made = make_asset_response(environment, plain_answer(500, ""), response.put());
  const HRESULT given = SUCCEEDED(made) ? args->put_Response(response.get()) : made;
  if (FAILED(given))
    std::fprintf(stderr, "a request for the launcher's page could not be answered (0x%08lX)\n",
                 static_cast<unsigned long>(given));
}

// A request on its way through the pool. Answered once; one still unanswered when it goes (its
// answer was dropped because the loop ended) is answered with 503 on the loop thread. Off that
// thread the engine's objects may not be touched, not even released, so they are left as they are.
class PendingRequest {
 public:
  PendingRequest(ICoreWebView2Environment* environment,
                 ICoreWebView2WebResourceRequestedEventArgs* args,
                 ComPtr<ICoreWebView2Deferral> deferral)
      : m_environment(environment), m_args(args), m_deferral(std::move(deferral)) {}
  PendingRequest(const PendingRequest&) = delete;
  PendingRequest& operator=(const PendingRequest&) = delete;
  ~PendingRequest() {
    if (!m_deferral) return;
    if (on_main_thread()) {
      answer(plain_answer(503, "the launcher is closing"));
    } else {
      m_environment.detach();
      m_args.detach();
      m_deferral.detach();
    }
  }

  // Every path ends the deferral: a request left deferred would hang the page's load for good.
  void answer(const AssetResponse& response) {
    if (!m_deferral) return;
    give_answer(m_environment.get(), m_args.get(), response);
    m_deferral->Complete();
    m_deferral.reset();
    m_args.reset();
    m_environment.reset();
  }

 private:
  ComPtr<ICoreWebView2Environment> m_environment;
  ComPtr<ICoreWebView2WebResourceRequestedEventArgs> m_args;
  ComPtr<ICoreWebView2Deferral> m_deferral;
};

}  // namespace

HRESULT make_asset_response(ICoreWebView2Environment* environment, const AssetResponse& answer,
                            ICoreWebView2WebResourceResponse** response) {
  if (!environment) return E_POINTER;
  auto stream = ComPtr<IStream>::adopt(SHCreateMemStream(
      reinterpret_cast<const BYTE*>(answer.body.data()), static_cast<UINT>(answer.body.size())));
  if (!stream) return E_OUTOFMEMORY;
  return environment->CreateWebResourceResponse(stream.get(), answer.status,
                                                reason_phrase(answer.status),
                                                header_lines(answer).c_str(), response);
}

HRESULT refuse_asset_request(ICoreWebView2Environment* environment,
                             ICoreWebView2WebResourceRequestedEventArgs* args, int status,
                             const std::string& text) {
  give_answer(environment, args, plain_answer(status, text));
  return S_OK;
}

HRESULT add_asset_filter(ICoreWebView2* view) {
  const std::wstring filter = to_wide(std::string(kAssetOrigin) + "/*");
  if (auto view22 = ComPtr(view).query<ICoreWebView2_22>(IID_ICoreWebView2_22))
    return view22->AddWebResourceRequestedFilterWithRequestSourceKinds(
        filter.c_str(), COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL,
        COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_ALL);
  return view->AddWebResourceRequestedFilter(filter.c_str(), COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
}

HRESULT serve_asset_request(ICoreWebView2Environment* environment,
                            ICoreWebView2WebResourceRequestedEventArgs* args,
                            AssetRequester requester, const AssetTable& table, WorkerPool& pool) {
  ComPtr<ICoreWebView2WebResourceRequest> request;
  LPWSTR uri = nullptr;
  COREWEBVIEW2_WEB_RESOURCE_CONTEXT context = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL;
  if (FAILED(args->get_Request(request.put())) || !request || FAILED(request->get_Uri(&uri)) ||
      FAILED(args->get_ResourceContext(&context)))
    return refuse_asset_request(environment, args, 500, "the request could not be read");
  std::string url = take_string(uri);
  // A runtime without request source kinds raises documents' requests only.
  AssetAsker asker = AssetAsker::Document;
  COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS source =
      COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_DOCUMENT;
  if (auto args2 = ComPtr(args).query<ICoreWebView2WebResourceRequestedEventArgs2>(
          IID_ICoreWebView2WebResourceRequestedEventArgs2);
      args2 && SUCCEEDED(args2->get_RequestedSourceKind(&source)) &&
      source != COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_DOCUMENT)
    asker = AssetAsker::Worker;
  ComPtr<ICoreWebView2Deferral> deferral;
  if (FAILED(args->GetDeferral(deferral.put())) || !deferral)
    return refuse_asset_request(environment, args, 500, "the request could not be deferred");

  const std::string document =
      std::string(asking_document(requester.shown_url, requester.allowed_navigation, url,
                                  context == COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT));
  // The engine's objects belong to the loop thread: the worker carries them without touching
  // them, and they are used and released on the loop thread after the answer.
  auto pending = std::make_shared<PendingRequest>(environment, args, std::move(deferral));
  pool.post([&table, url = std::move(url), document, asker, requester = std::move(requester),
             pending = std::move(pending)]() mutable {
    AssetResponse answer = answer_asset_request(table, url, {requester.window, document, asker},
                                                kAssetOrigin, requester.window_origin);
    // Refused once the loop has ended: the last reference then goes with this worker's task.
    run_on_main([pending, answer = std::move(answer)] { pending->answer(answer); });
    pending.reset();
  });
  return S_OK;
}

}  // namespace vellmoor::win32
