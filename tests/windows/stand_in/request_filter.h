// Which filters of a view raise a request: the filter's address pattern against the request's
// normalised address, its resource context, and who asks. A filter added with the deprecated
// AddWebResourceRequestedFilter covers only documents of the main frame and of frames of the main
// frame's origin; one added with request source kinds covers every frame of the kinds it names,
// and workers.
#pragma once

#include <optional>
#include <string>

#include "platform/win32/webview2_support.h"

namespace stand_in {

struct RequestFilter {
  std::string uri;
  COREWEBVIEW2_WEB_RESOURCE_CONTEXT context;
  // Empty for a filter of the deprecated call.
  std::optional<COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS> source_kinds;
};

struct RequestSource {
  COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS kind =
      COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_DOCUMENT;
  // The origin of the frame whose document asks; empty for the main frame.
  std::string frame_origin;
};

// The address as filters see it: scheme and host in lower case, the default port dropped, "/"
// for an empty path, and no fragment. Host names are not turned into punycode.
std::string filter_address(const std::string& uri);

// "scheme://host[:port]" of an address, normalised as above; empty when it has no host.
std::string origin_of(const std::string& uri);

// Whether `filter` raises a request for `uri` with `context` from `source`, in a view whose main
// frame shows `top_uri`.
bool filter_covers(const RequestFilter& filter, const std::string& uri,
                   COREWEBVIEW2_WEB_RESOURCE_CONTEXT context, const RequestSource& source,
                   const std::string& top_uri);

}  // namespace stand_in
