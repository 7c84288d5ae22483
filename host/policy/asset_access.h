// Who may read the launcher's packed files: only a document of the asset origin in the launcher
// window. The game window and every other window get a refusal, whatever their page, so no web
// page reads the launcher's page or what it holds; the launcher window holds nothing else.
//
// The web engine (WebKitGTK 2.50) does not name the document or frame behind a request to a
// scheme of the application, only the web view. So the document is the one the web view shows
// (its current URI): a page can ask for a file only from a view whose own page is of the asset
// origin, and in the launcher window the navigation rule keeps every frame there too.
#pragma once

#include <string_view>

#include "assets/asset_handler.h"
#include "assets/asset_table.h"
#include "windows/window_kind.h"

namespace vellmoor {

// Who asks, as the engine names it. A shared or service worker runs apart from any one page and
// may ask through any view of the profile, the launcher's among them, so none is let read.
enum class AssetAsker {
  Document,  // a frame's document, or a dedicated worker of one
  Worker,    // a shared or a service worker
};

// The asking web view as the host knows it, never as the request claims.
struct AssetRequester {
  WindowKind window;
  std::string_view document_url;  // the URL the web view reports for the page it shows
  AssetAsker asker = AssetAsker::Document;
};

bool may_read_assets(const AssetRequester& requester);

// The document a request is judged as, where the engine names only the view (WebView2's filtered
// requests). A view's address changes only once a new document commits, after that document's
// own request: a document request for exactly the navigation the host let through in this view
// (`allowed_navigation`, its address as the engine gave it) speaks for that navigation; any other
// request speaks for the document the view shows (`shown_url`).
std::string_view asking_document(std::string_view shown_url, std::string_view allowed_navigation,
                                 std::string_view request_url, bool document_request);

// handle_asset_request() for a requester that may read the files, asset_refusal() for any other.
AssetResponse answer_asset_request(const AssetTable& table, std::string_view url,
                                   const AssetRequester& requester, std::string_view asset_origin,
                                   std::string_view window_origin);

}  // namespace vellmoor
