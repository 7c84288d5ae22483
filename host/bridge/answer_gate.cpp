/*
 * Numbers the view's documents and keeps its navigations by id, so that an answer's fate follows
 * from comparing its caller's document with the current one and looking for navigations still
 * under way.
 */
#include "bridge/answer_gate.h"

#include <utility>

namespace vellmoor {

AnswerFate AnswerGate::fate(std::uint64_t caller) const {
  if (caller != m_document) return AnswerFate::Drop;
  return navigating() ? AnswerFate::Hold : AnswerFate::Run;
}

void AnswerGate::navigation_started(std::uint64_t id, std::string address) {
  m_navigations[id] = std::move(address);
}

std::vector<HeldAnswer> AnswerGate::committed() {
  // A document that commits ends every navigation under way: a newer one would have superseded it.
  m_navigations.clear();
  ++m_document;
  return std::exchange(m_held, {});
}

std::vector<HeldAnswer> AnswerGate::ended(std::uint64_t id) {
  // An id already cleared by a commit is not found, so its late end releases nothing.
  if (m_navigations.erase(id) == 0) return {};
  return release();
}

std::vector<HeldAnswer> AnswerGate::became_download(const std::string& address) {
  bool found = false;
  // Addresses need not be unique among navigations, so every one with this address is ended.
  for (auto it = m_navigations.begin(); it != m_navigations.end();) {
    if (it->second == address) {
      it = m_navigations.erase(it);
      found = true;
    } else {
      ++it;
    }
  }
  return found ? release() : std::vector<HeldAnswer>{};
}

std::vector<HeldAnswer> AnswerGate::release() {
  if (navigating()) return {};
  return std::exchange(m_held, {});
}

}  // namespace vellmoor
