// Whether a page came from the launcher's own asset store (local) or from anywhere else.
#pragma once

#include <span>
#include <string_view>

namespace vellmoor {

enum class PageOrigin { Local, Remote };

// `page_url` is the URL the web view reports for its current page, never one a page sent.
// Local: the asset origin's scheme with the host "localhost", or with a host that names a
// scheme the host serves followed by ".localhost" ("vellmoor://vellmoor.localhost/…"). Scheme
// and host compare without regard to ASCII case; a user name or a port makes the URL another
// origin, and so does anything unparsable, including the empty text.
PageOrigin classify_page_url(std::string_view page_url);

// Whether the URL names the launcher's own files: any host of the launcher's own scheme, or the
// asset origin (where that is a host name under http). No such address is ever handed to the
// system, and no web page's window holds one.
bool names_the_launcher(std::string_view url);

// The same rule for other served schemes and asset origins.
PageOrigin classify_page_url(std::string_view page_url, std::string_view asset_origin,
                             std::span<const std::string_view> served_schemes);

}  // namespace vellmoor
