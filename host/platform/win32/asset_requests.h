// Serving the packed page to a web view: the engine hands every request for the asset origin's
// host to WebResourceRequested, and the core's rule answers it on the worker pool. Every such
// request gets an answer from the host: one left unanswered would go on to the network, where
// anything listening on the loopback address could answer as the launcher's own origin.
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
  std::string shown_url;           // the view's Source at that moment
  std::string allowed_navigation;  // the top-level navigation the host last let through in it
  std::string window_origin;       // the origin of the page the window was opened with
};

// Adds the filter that brings every request for the asset origin to WebResourceRequested. Where
// the runtime has request source kinds, the filter covers every frame, whatever its origin, and
// shared and service workers; the deprecated call it replaces covers only the main frame and
// frames of its origin, so a frame of another origin, or a worker, would ask the network, where
// anything listening on the loopback address could answer as the launcher's origin.
HRESULT add_asset_filter(ICoreWebView2* view);

// Takes the request's deferral and answers it later: the rule runs on the pool, and the response
// is made and handed over on the loop thread. A request that cannot be read is answered at once
// with 500. Called on the loop thread.
HRESULT serve_asset_request(ICoreWebView2Environment* environment,
                            ICoreWebView2WebResourceRequestedEventArgs* args,
                            AssetRequester requester, const AssetTable& table, WorkerPool& pool);

// Answers a request at once with a status and a short plain text, for a request the host cannot
// serve (its window is gone). Called on the loop thread.
HRESULT refuse_asset_request(ICoreWebView2Environment* environment,
                             ICoreWebView2WebResourceRequestedEventArgs* args, int status,
                             const std::string& text);

// The engine's response object for the core's answer: status, reason, the headers as
// "Name: value" lines, and the body as a stream of its own.
HRESULT make_asset_response(ICoreWebView2Environment* environment, const AssetResponse& answer,
                            ICoreWebView2WebResourceResponse** response);

}  // namespace vellmoor::win32
