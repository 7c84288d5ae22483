/*
 * Accepts a lowercase http or https prefix only when the launcher check and check_external_url
 * agree.
 */
#include "policy/browser_handoff.h"

#include "policy/external_url.h"
#include "policy/page_origin.h"

namespace vellmoor {

bool opens_in_browser(std::string_view url) {
  const bool web = url.starts_with("http://") || url.starts_with("https://");
  return web && !names_the_launcher(url) && check_external_url(url).ok();
}

}  // namespace vellmoor
