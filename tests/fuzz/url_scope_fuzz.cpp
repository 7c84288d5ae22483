// The URL scope of open_external: its own allow and deny patterns, matched by a model glob
// written out here, admit exactly what the scope check admits. What open_external launches
// against a model built on ICU: in the scope, at most kMaxExternalUrlBytes of well-formed
// UTF-8, no control character and no white space. And the glob matcher behind the scope
// against the model matcher.
//
// Input: the URL text. When it holds a line feed, the text before it is also tried as a glob
// pattern over the text after it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "fuzz_check.h"
#include "policy/external_url.h"
#include "policy/glob.h"
#include "policy/url_scope.h"

namespace vellmoor {
namespace {

using fuzz::require;

bool launchable(std::string_view text) {
  if (text.size() > kMaxExternalUrlBytes) return false;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  for (std::int32_t at = 0; at < length;) {
    UChar32 c;
    U8_NEXT(bytes, at, length, c);
    if (c < 0 || u_charType(c) == U_CONTROL_CHAR || u_isUWhiteSpace(c)) return false;
  }
  return true;
}

// The pattern's literal runs between stars must appear in order, the first at the start and
// the last at the end; taking each middle run at its earliest place never loses a match.
bool model_glob(std::string_view pattern, std::string_view text) {
  std::vector<std::string_view> runs;
  for (std::size_t start = 0;;) {
    const std::size_t star = pattern.find('*', start);
    runs.push_back(pattern.substr(start, star - start));
    if (star == std::string_view::npos) break;
    start = star + 1;
  }
  if (runs.size() == 1) return text == pattern;
  if (!text.starts_with(runs.front())) return false;
  std::size_t at = runs.front().size();
  for (std::size_t i = 1; i + 1 < runs.size(); ++i) {
    const std::size_t found = text.find(runs[i], at);
    if (found == std::string_view::npos) return false;
    at = found + runs[i].size();
  }
  return text.size() - at >= runs.back().size() && text.ends_with(runs.back());
}

// The scope's own patterns, matched by the model glob: a deny match wins over any allow match.
bool in_scope(const UrlScope& scope, std::string_view url) {
  auto any = [url](std::span<const std::string_view> patterns) {
    for (std::string_view pattern : patterns)
      if (model_glob(pattern, url)) return true;
    return false;
  };
  return any(scope.allow) && !any(scope.deny);
}

}  // namespace
}  // namespace vellmoor

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vellmoor;
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  const Status allowed = check_url_scope(external_url_scope(), input);
  const bool in_scope = vellmoor::in_scope(external_url_scope(), input);
  fuzz::require(allowed.ok() == in_scope, "the scope admits exactly what its patterns match");
  if (!allowed)
    fuzz::require(allowed.error() == "Not allowed to open url " + std::string(input),
                  "the refusal quotes the text exactly as sent");

  const Status launched = check_external_url(input);
  fuzz::require(launched.ok() == (in_scope && launchable(input)),
                "open_external launches exactly the launchable texts in the scope");
  if (!launched)
    fuzz::require(launched.error() == "Not allowed to open url " + std::string(input),
                  "the refusal of open_external quotes the text exactly as sent");
  if (launched)
    fuzz::require(input.find('\0') == std::string_view::npos, "a launched text holds no NUL");

  if (const std::size_t split = input.find('\n'); split != std::string_view::npos) {
    const std::string_view pattern = input.substr(0, split), text = input.substr(split + 1);
    fuzz::require(glob_match(pattern, text) == model_glob(pattern, text),
                  "the glob matcher agrees with the model");
  }
  return 0;
}
