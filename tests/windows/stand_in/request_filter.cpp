/*
 * Decides whether a filter raises a request by reducing the address to one normal form and
 * matching the pattern against that. One splitting step feeds both the address the filters see and
 * the origin used to compare frames. The pattern itself is not normalised, so one written with an
 * upper-case host matches no address whose host was lowered.
 */
#include "request_filter.h"

#include <algorithm>
#include <cctype>

#include "glob.h"

namespace stand_in {

namespace {

std::string lower(std::string text) {
  // The parameter is unsigned because `std::tolower` is undefined for negative values other than
  // EOF, which a plain char above 127 may be.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

struct Parts {
  std::string scheme, authority, rest;  // rest: path and query, no fragment
  bool hierarchical = false;
};

Parts split(const std::string& uri) {
  Parts parts;
  const std::string whole = uri.substr(0, uri.find('#'));
  const auto colon = whole.find(':');
  // Without a scheme the text stays as it is, less its fragment.
  if (colon == std::string::npos || colon == 0) {
    parts.rest = whole;
    return parts;
  }
  parts.scheme = lower(whole.substr(0, colon));
  // An address such as `about:blank` has no authority: its scheme is `about` and its rest is
  // `blank`.
  if (whole.compare(colon + 1, 2, "//") != 0) {
    parts.rest = whole.substr(colon + 1);
    return parts;
  }
  parts.hierarchical = true;
  const auto start = colon + 3;
  const auto end = whole.find_first_of("/?", start);
  std::string authority = whole.substr(start, end == std::string::npos ? end : end - start);
  // The user's part keeps its case; the host and port do not have one.
  const auto at = authority.rfind('@');
  const std::string user = at == std::string::npos ? "" : authority.substr(0, at + 1);
  std::string host = lower(at == std::string::npos ? authority : authority.substr(at + 1));
  if ((parts.scheme == "http" && host.ends_with(":80")) ||
      (parts.scheme == "https" && host.ends_with(":443")))
    host.erase(host.rfind(':'));
  parts.authority = user + host;
  parts.rest = end == std::string::npos ? "" : whole.substr(end);
  if (parts.rest.empty() || parts.rest.front() == '?') parts.rest.insert(0, "/");
  return parts;
}

}  // namespace

std::string filter_address(const std::string& uri) {
  const Parts parts = split(uri);
  if (parts.scheme.empty()) return parts.rest;
  return parts.scheme + ":" + (parts.hierarchical ? "//" + parts.authority : "") + parts.rest;
}

std::string origin_of(const std::string& uri) {
  const Parts parts = split(uri);
  if (!parts.hierarchical || parts.authority.empty()) return {};
  const auto at = parts.authority.rfind('@');
  return parts.scheme + "://" +
         (at == std::string::npos ? parts.authority : parts.authority.substr(at + 1));
}

bool filter_covers(const RequestFilter& filter, const std::string& uri,
                   COREWEBVIEW2_WEB_RESOURCE_CONTEXT context, const RequestSource& source,
                   const std::string& top_uri) {
  if (filter.context != COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL && filter.context != context)
    return false;
  // The kinds are bit flags, so one shared bit is enough. With kinds given, the frame's origin
  // plays no part.
  if (filter.source_kinds) {
    if ((*filter.source_kinds & source.kind) == 0) return false;
  } else {
    // The deprecated call: the main frame and its same-origin frames only, and no worker.
    if (source.kind != COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_DOCUMENT) return false;
    // An empty frame origin means the main frame, which needs no comparison. Otherwise both sides
    // go through the same normalising, so differences in case or a default port do not matter.
    if (!source.frame_origin.empty() && origin_of(source.frame_origin) != origin_of(top_uri))
      return false;
  }
  return glob_matches(filter.uri, filter_address(uri));
}

}  // namespace stand_in
