#include "platform/win32/asset_requests.h"

#include <shlwapi.h>

#include "base/worker_pool.h"
#include "config/asset_origin.h"
#include "platform/win32/com_ptr.h"
#include "platform/win32/main_thread.h"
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
    default:
      return L"Internal Server Error";
  }
}

std::wstring header_lines(const AssetResponse& answer) {
  std::string text;
  for (const auto& [name, value] : answer.headers) text += name + ": " + value + "\r\n";
  return to_wide(text);
}

struct Held {
  ComPtr<ICoreWebView2Environment> environment;
  ComPtr<ICoreWebView2WebResourceRequestedEventArgs> args;
  ComPtr<ICoreWebView2Deferral> deferral;
};

// Every path ends the deferral: a request left deferred would hang the page's load for good.
void finish(const ComPtr<ICoreWebView2Environment>& environment,
            const ComPtr<ICoreWebView2WebResourceRequestedEventArgs>& args,
            const ComPtr<ICoreWebView2Deferral>& deferral, const AssetResponse& answer) {
  ComPtr<ICoreWebView2WebResourceResponse> response;
  if (SUCCEEDED(make_asset_response(environment.get(), answer, response.put())))
    args->put_Response(response.get());
  deferral->Complete();
}

}  // namespace

HRESULT make_asset_response(ICoreWebView2Environment* environment, const AssetResponse& answer,
                            ICoreWebView2WebResourceResponse** response) {
  auto stream = ComPtr<IStream>::adopt(SHCreateMemStream(
      reinterpret_cast<const BYTE*>(answer.body.data()), static_cast<UINT>(answer.body.size())));
  if (!stream) return E_OUTOFMEMORY;
  return environment->CreateWebResourceResponse(stream.get(), answer.status,
                                                reason_phrase(answer.status),
                                                header_lines(answer).c_str(), response);
}

HRESULT serve_asset_request(ICoreWebView2Environment* environment,
                            ICoreWebView2WebResourceRequestedEventArgs* args,
                            AssetRequester requester, const AssetTable& table, WorkerPool& pool) {
  ComPtr<ICoreWebView2WebResourceRequest> request;
  LPWSTR uri = nullptr;
  if (HRESULT got = args->get_Request(request.put()); FAILED(got)) return got;
  if (HRESULT got = request->get_Uri(&uri); FAILED(got)) return got;
  std::string url = take_string(uri);
  ComPtr<ICoreWebView2Deferral> deferral;
  if (HRESULT got = args->GetDeferral(deferral.put()); FAILED(got)) return got;

  // The engine's objects belong to the loop thread: the worker carries them without touching
  // them, and they are released on the loop thread after the answer.
  auto* held = new Held{ComPtr(environment), ComPtr(args), std::move(deferral)};
  pool.post([&table, url = std::move(url), requester = std::move(requester), held] {
    AssetResponse answer =
        answer_asset_request(table, url, {requester.window, requester.document_url}, kAssetOrigin,
                             requester.window_origin);
    run_on_main([held, answer = std::move(answer)] {
      finish(held->environment, held->args, held->deferral, answer);
      delete held;
    });
  });
  return S_OK;
}

}  // namespace vellmoor::win32
