// The handlers of one event of one object, by registration token. The stand-in holds a reference
// to each until it is removed or the object closes.
#pragma once

#include <utility>
#include <vector>

#include "platform/win32/com_ptr.h"
#include "platform/win32/webview2_support.h"

namespace stand_in {

template <class Handler>
class Handlers {
 public:
  HRESULT add(Handler* handler, EventRegistrationToken* token) {
    if (!handler || !token) return E_POINTER;
    token->value = ++m_next;
    m_handlers.emplace_back(token->value, vellmoor::win32::ComPtr<Handler>(handler));
    return S_OK;
  }
  HRESULT remove(EventRegistrationToken token) {
    std::erase_if(m_handlers, [&](const auto& entry) { return entry.first == token.value; });
    return S_OK;
  }
  // Every handler in the order added; one that removes itself or another meanwhile does not
  // change who is called this time.
  template <class Sender, class Args>
  void raise(Sender* sender, Args* args) {
    auto handlers = m_handlers;
    for (auto& [token, handler] : handlers) handler->Invoke(sender, args);
  }
  void clear() { m_handlers.clear(); }
  bool empty() const { return m_handlers.empty(); }

 private:
  std::vector<std::pair<INT64, vellmoor::win32::ComPtr<Handler>>> m_handlers;
  INT64 m_next = 0;
};

}  // namespace stand_in
