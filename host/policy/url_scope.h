// Which texts open_external may hand to the system.
#pragma once

#include <span>
#include <string_view>

#include "base/result.h"

namespace vellmoor {

struct UrlScope {
  std::span<const std::string_view> allow;
  std::span<const std::string_view> deny;
};

// mailto:, tel:, http:// and https:// in lower case; nothing denied.
const UrlScope& external_url_scope();

// The text is matched as sent: nothing is parsed, decoded or lower-cased first, so
// "HTTPS://…" and " https://…" stay outside the scope. A deny match wins over any allow match.
Status check_url_scope(const UrlScope& scope, std::string_view url);

}  // namespace vellmoor
