/*
 * Refuses a request before the asset table is looked at, unless window, asker and document address
 * all pass.
 */
#include "policy/asset_access.h"

#include "policy/page_origin.h"

namespace vellmoor {

bool may_read_assets(const AssetRequester& requester) {
  return requester.window == WindowKind::Main && requester.asker == AssetAsker::Document &&
         classify_page_url(requester.document_url) == PageOrigin::Local;
}

// The result is a view into one of the arguments and lives no longer than its text.
std::string_view asking_document(std::string_view shown_url, std::string_view allowed_navigation,
                                 std::string_view request_url, bool document_request) {
  // An empty allowed_navigation never matches, not even an empty request_url, so the shown page is
  // judged instead.
  if (document_request && !allowed_navigation.empty() && request_url == allowed_navigation)
    return request_url;
  return shown_url;
}

AssetResponse answer_asset_request(const AssetTable& table, std::string_view url,
                                   const AssetRequester& requester, std::string_view asset_origin,
                                   std::string_view window_origin) {
  if (!may_read_assets(requester)) return asset_refusal();
  return handle_asset_request(table, url, asset_origin, window_origin);
}

}  // namespace vellmoor
