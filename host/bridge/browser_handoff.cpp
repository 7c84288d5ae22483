#include "bridge/browser_handoff.h"

#include "bridge/url_scope.h"

namespace vellmoor {

bool opens_in_browser(std::string_view url) {
  const bool web = url.starts_with("http://") || url.starts_with("https://");
  return web && check_url_scope(external_url_scope(), url).ok();
}

}  // namespace vellmoor
