#include "windows/window_close.h"

namespace vellmoor {

CloseStep WindowClose::requested(bool page) {
  if (!page) return go();
  // A second close while the page ends changes nothing: the page's answer or the wait decides.
  // Once the engine has put its question, the shell cannot tell whether the player answered
  // "stay": a close after that asks the page again.
  if (m_state == State::Ending) return CloseStep::Nothing;
  m_state = State::Ending;
  m_navigation_known = false;
  return CloseStep::EndPage;
}

bool WindowClose::own_navigation(std::string_view uri, std::uint64_t id) {
  if (m_state == State::Open || uri != kEndedPageAddress) return false;
  if (m_navigation_known) return id == m_navigation;
  m_navigation = id;
  m_navigation_known = true;
  return true;
}

CloseStep WindowClose::navigation_ended(std::uint64_t id, bool success) {
  if (m_state == State::Open || !m_navigation_known || id != m_navigation)
    return CloseStep::Nothing;
  if (success) return go();
  // The page stayed: the window is open as before, and the next close starts again.
  m_state = State::Open;
  m_navigation_known = false;
  return CloseStep::StopWaiting;
}

CloseStep WindowClose::page_asks() {
  if (m_state != State::Ending) return CloseStep::Nothing;
  m_state = State::Asking;
  return CloseStep::StopWaiting;
}

CloseStep WindowClose::page_ended() {
  return m_state == State::Open ? CloseStep::Nothing : go();
}

CloseStep WindowClose::page_gone() {
  return m_state == State::Open ? CloseStep::Nothing : go();
}

CloseStep WindowClose::wait_over() {
  return m_state == State::Ending ? go() : CloseStep::Nothing;
}

CloseStep WindowClose::go() {
  m_state = State::Open;
  m_navigation_known = false;
  return CloseStep::Destroy;
}

}  // namespace vellmoor
