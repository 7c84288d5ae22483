#include "assets/asset_key.h"

namespace vellmoor {

std::string asset_key(std::string_view path) {
  std::string key;
  key.reserve(path.size() + 1);
  while (!path.empty()) {
    const std::size_t end = path.find_first_of("/\\");
    const std::string_view segment = path.substr(0, end);
    if (!segment.empty() && segment != ".") {
      key.push_back('/');
      key.append(segment);
    }
    if (end == std::string_view::npos) break;
    path.remove_prefix(end + 1);
  }
  if (key.empty()) {
    key.push_back('/');
  }
  return key;
}

}  // namespace vellmoor
