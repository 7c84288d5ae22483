/*
 * Reduces each address to a bounded key and keeps the records in a deque from oldest to newest.
 */
#include "policy/navigation_trail.h"

#include <algorithm>

#include "base/sha256.h"

namespace vellmoor {

std::optional<std::string> NavigationTrail::key_of(std::string_view url) {
  if (url.size() <= kKeptWhole) return "address " + std::string(url);
  auto digest = sha256_hex(url);
  if (!digest) return std::nullopt;
  return "sha256 " + *digest;
}

void NavigationTrail::remember(std::string_view url, DownloadTrigger trigger) {
  auto key = key_of(url);
  if (!key) return;
  // Dropping the older record first keeps one entry per key, so repeats never push out other
  // addresses.
  std::erase_if(m_kept, [&](const auto& kept) { return kept.first == *key; });
  m_kept.emplace_back(std::move(*key), trigger);
  // One call adds at most one record, so removing a single one, the oldest, is enough.
  if (m_kept.size() > kKept) m_kept.pop_front();
}

std::optional<DownloadTrigger> NavigationTrail::take(std::string_view url) {
  const auto key = key_of(url);
  if (!key) return std::nullopt;
  const auto found =
      std::ranges::find(m_kept, *key, &std::pair<std::string, DownloadTrigger>::first);
  if (found == m_kept.end()) return std::nullopt;
  const DownloadTrigger trigger = found->second;
  m_kept.erase(found);
  return trigger;
}

}  // namespace vellmoor
