// The SDK's enumerations by the names the protocol uses: the constant's name without its
// COREWEBVIEW2_..._ prefix, as in "CANNOT_CONNECT" or "RENDER_PROCESS_EXITED".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/webview2_support.h"

namespace stand_in {

std::string name_of(COREWEBVIEW2_WEB_ERROR_STATUS value);
std::string name_of(COREWEBVIEW2_WEB_RESOURCE_CONTEXT value);
std::string name_of(COREWEBVIEW2_PERMISSION_STATE value);
std::string name_of(COREWEBVIEW2_MOVE_FOCUS_REASON value);
std::string name_of(COREWEBVIEW2_KEY_EVENT_KIND value);
// The names of the bits of a mask of request source kinds: DOCUMENT, SHARED_WORKER, SERVICE_WORKER.
std::vector<std::string> names_of(COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS kinds);

std::optional<COREWEBVIEW2_WEB_ERROR_STATUS> web_error_status(std::string_view name);
std::optional<COREWEBVIEW2_WEB_RESOURCE_CONTEXT> resource_context(std::string_view name);
std::optional<COREWEBVIEW2_PERMISSION_KIND> permission_kind(std::string_view name);
std::optional<COREWEBVIEW2_PROCESS_FAILED_KIND> process_failed_kind(std::string_view name);
std::optional<COREWEBVIEW2_PROCESS_FAILED_REASON> process_failed_reason(std::string_view name);
// One kind by its name in lower case, as a request's `source` gives it: "document",
// "shared_worker", "service_worker".
std::optional<COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS> request_source_kind(
    std::string_view name);

}  // namespace stand_in
