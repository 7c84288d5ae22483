#include "deferral.h"

#include "loop.h"

namespace stand_in {

Deferral::Deferral(std::shared_ptr<DeferralState> state)
    : Object("ICoreWebView2Deferral", {IID_ICoreWebView2Deferral}), m_state(std::move(state)) {}

HRESULT Deferral::Complete() {
  STAND_IN_ENTER("Complete");
  if (m_state->completed) return kInvalidState;
  m_state->completed = true;
  deferral_completed(m_state->id);
  if (m_state->handlers_returned && m_state->then) post(std::exchange(m_state->then, nullptr));
  return S_OK;
}

HRESULT Deferrable::get(ICoreWebView2Deferral** out) {
  STAND_IN_ENTER("GetDeferral");
  if (!out) return E_POINTER;
  // Only a handler may take one, while the event is raised.
  if (m_state->handlers_returned) return kInvalidState;
  // Asked again, the event gives the one deferral it has.
  if (!m_deferral) {
    m_state->id = deferral_taken(m_what);
    m_deferral = vellmoor::win32::ComPtr<Deferral>::adopt(new Deferral(m_state));
  }
  m_deferral->AddRef();
  *out = m_deferral.get();
  return S_OK;
}

void Deferrable::after_handlers(std::function<void()> then) {
  m_state->handlers_returned = true;
  if (!m_deferral || m_state->completed) {
    post(std::move(then));
  } else {
    m_state->then = std::move(then);
  }
}

}  // namespace stand_in
