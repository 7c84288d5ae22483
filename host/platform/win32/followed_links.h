// The addresses of the last links the player followed in one web view: a download that answers
// one of them is one the player asked for.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace vellmoor::win32 {

class FollowedLinks {
 public:
  void remember(std::string url) {
    constexpr std::size_t kRemembered = 8;
    m_urls.push_back(std::move(url));
    if (m_urls.size() > kRemembered) m_urls.pop_front();
  }

  bool contains(std::string_view url) const {
    return std::ranges::find(m_urls, url) != m_urls.end();
  }

 private:
  std::deque<std::string> m_urls;
};

}  // namespace vellmoor::win32
