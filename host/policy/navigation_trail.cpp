#include "policy/navigation_trail.h"

#include <algorithm>

namespace vellmoor {

void NavigationTrail::remember(std::string url, DownloadTrigger trigger) {
  std::erase_if(m_kept, [&](const auto& kept) { return kept.first == url; });
  m_kept.emplace_back(std::move(url), trigger);
  if (m_kept.size() > kKept) m_kept.pop_front();
}

DownloadTrigger NavigationTrail::take(std::string_view url) {
  const auto found =
      std::ranges::find(m_kept, url, &std::pair<std::string, DownloadTrigger>::first);
  if (found == m_kept.end()) return DownloadTrigger::Script;
  const DownloadTrigger trigger = found->second;
  m_kept.erase(found);
  return trigger;
}

}  // namespace vellmoor
