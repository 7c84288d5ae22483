/*
 * Keeps the windows in one map behind one mutex, which each method holds for its whole body; an
 * answer may be out of date once returned.
 */
#include "windows/window_registry.h"

namespace vellmoor {

Status WindowRegistry::try_register(const std::string& label, WithWebView web_view) {
  std::lock_guard lock(m_mutex);
  // On a clash try_emplace leaves the entry as it was, so the flag of the window already there,
  // not the argument, picks the text.
  auto [existing, inserted] = m_windows.try_emplace(label, web_view);
  if (inserted) return ok_status();
  if (existing->second == WithWebView::Yes)
    return Error{"a webview with label `" + label + "` already exists"};
  return Error{"a window with label `" + label + "` already exists"};
}

WindowRegistry::Removal WindowRegistry::remove(const std::string& label) {
  std::lock_guard lock(m_mutex);
  bool removed = m_windows.erase(label) > 0;
  // Counted under the lock of the erase, so when two threads remove the last two windows only one
  // gets zero.
  return {removed, m_windows.size()};
}

bool WindowRegistry::contains(const std::string& label) const {
  std::lock_guard lock(m_mutex);
  return m_windows.contains(label);
}

std::vector<std::string> WindowRegistry::labels() const {
  std::lock_guard lock(m_mutex);
  std::vector<std::string> labels;
  labels.reserve(m_windows.size());
  for (const auto& [label, web_view] : m_windows) labels.push_back(label);
  return labels;
}

}  // namespace vellmoor
