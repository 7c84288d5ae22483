// One request of a page for an address a filter of its view matches: WebResourceRequested,
// raised later, and the response the host put, read once the handlers returned and any deferral
// they took is complete. A request left without a response is what would reach the network.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

#include "platform/win32/webview2_support.h"
#include "web_resource.h"

namespace stand_in {

struct ResourceOutcome {
  bool abandoned = false;  // the view closed or died before the request was answered
  bool answered = false;   // the host put a response
  ReceivedResponse response;
  nlohmann::json report;  // the `response` report's fields
};

// Call only for an address `view` filters; `done` runs on the loop thread. `source` is who asks:
// a document of the view, or a worker of its environment.
void load_resource(int view, std::string uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context,
                   std::function<void(const ResourceOutcome&)> done,
                   COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS source =
                       COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_DOCUMENT);

}  // namespace stand_in
