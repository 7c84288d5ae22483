// Serving the packed page to a web view: the engine hands every request for the asset origin's
// host to WebResourceRequested, and the core's rule answers it on the worker pool.
#pragma once

#include <string>

#include "assets/asset_handler.h"
#include "assets/asset_table.h"
#include "platform/win32/webview2_support.h"
#include "windows/window_kind.h"

namespace vellmoor {
class WorkerPool;
}

namespace vellmoor::win32 {

// The asking web view as the host knows it, read on the loop thread when the request arrives:
// never what the request claims.
struct AssetRequester {
  WindowKind window = WindowKind::Other;
  std::string document_url;   // the view's Source at that moment
  std::string window_origin;  // the origin of the page the window was opened with
};

// Takes the request's deferral and answers it later: the rule runs on the pool, and the response
// is made and handed over on the loop thread. Called on the loop thread.
HRESULT serve_asset_request(ICoreWebView2Environment* environment,
                            ICoreWebView2WebResourceRequestedEventArgs* args,
                            AssetRequester requester, const AssetTable& table, WorkerPool& pool);

// The engine's response object for the core's answer: status, reason, the headers as
// "Name: value" lines, and the body as a stream of its own.
HRESULT make_asset_response(ICoreWebView2Environment* environment, const AssetResponse& answer,
                            ICoreWebView2WebResourceResponse** response);

}  // namespace vellmoor::win32
