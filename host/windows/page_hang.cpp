/*
 * Times how long a page has not answered, and tells the caller when to ask the player and when to
 * withdraw the question.
 */
#include "windows/page_hang.h"

namespace vellmoor {

HangAction HangWatch::on_responsive(bool responsive, double now) {
  if (!responsive) {
    // Repeated reports keep the first time, so they cannot postpone the question.
    if (!m_since) m_since = now;
    return on_tick(now);
  }
  return reset();
}

HangAction HangWatch::on_tick(double now) {
  if (!m_since || m_asking || now - *m_since < kHangPatience) return HangAction::None;
  m_asking = true;
  return HangAction::Ask;
}

void HangWatch::wait(double now) {
  m_asking = false;
  if (m_since) m_since = now;
}

HangAction HangWatch::reset() {
  m_since.reset();
  if (!m_asking) return HangAction::None;
  m_asking = false;
  return HangAction::Dismiss;
}

}  // namespace vellmoor
