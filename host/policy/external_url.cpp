/*
 * Screens an address before it is handed to the system. The text check walks the bytes one code
 * point at a time against a small table of ranges, and an address that passes is then put to the
 * URL scope.
 */
#include "policy/external_url.h"

#include <algorithm>
#include <string>

#include "base/utf8_decode.h"
#include "policy/url_scope.h"

namespace vellmoor {

namespace {

struct CodePointRange {
  char32_t first, last;
};

// C0 and C1 controls with DEL, and the Unicode White_Space property beyond them.
constexpr CodePointRange kUnlaunchable[] = {
    {0x0000, 0x0020}, {0x007F, 0x00A0}, {0x1680, 0x1680}, {0x2000, 0x200A},
    {0x2028, 0x2029}, {0x202F, 0x202F}, {0x205F, 0x205F}, {0x3000, 0x3000},
};

bool is_unlaunchable(char32_t code_point) {
  return std::any_of(std::begin(kUnlaunchable), std::end(kUnlaunchable),
                     [code_point](const CodePointRange& range) {
                       return range.first <= code_point && code_point <= range.last;
                     });
}

}  // namespace

bool is_launchable_url_text(std::string_view url) {
  if (url.size() > kMaxExternalUrlBytes) return false;
  for (std::size_t at = 0; at < url.size();) {
    // next_code_point moves `at` past what it decoded, so the loop has no step of its own; bytes
    // it can't decode end the scan with a refusal.
    auto code_point = next_code_point(url, at);
    if (!code_point || is_unlaunchable(*code_point)) return false;
  }
  return true;
}

Status check_external_url(std::string_view url) {
  if (!is_launchable_url_text(url)) return Error{"Not allowed to open url " + std::string(url)};
  return check_url_scope(external_url_scope(), url);
}

}  // namespace vellmoor
