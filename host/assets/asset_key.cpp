/*
 * Normalises a path in one pass, putting a slash before every segment it keeps.
 */
#include "assets/asset_key.h"

namespace vellmoor {

std::string asset_key(std::string_view path) {
  std::string key;
  key.reserve(path.size() + 1);
  std::size_t start = 0;
  // The extra step at i == path.size() flushes the last segment.
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '/' && path[i] != '\\') continue;
    const std::string_view segment = path.substr(start, i - start);
    if (!segment.empty() && segment != ".") {
      key.push_back('/');
      key.append(segment);
    }
    start = i + 1;
  }
  // Input such as "/./" leaves no segment.
  if (key.empty()) key.push_back('/');
  return key;
}

}  // namespace vellmoor
