// The SDK's event and completion handlers are COM interfaces with one method, Invoke. This makes
// one from a function: reference counted, answering QueryInterface for IUnknown and its own IID.
// Nothing the function throws crosses into the engine: it is held, and the loop ends with it.
#pragma once

#include <functional>
#include <utility>

#include "platform/win32/com_object.h"
#include "platform/win32/held_failure.h"

namespace vellmoor::win32 {

template <class Interface, class... Args>
class ComCallback final : public ComObject<Interface> {
 public:
  using Function = std::function<HRESULT(Args...)>;

  ComCallback(REFIID iid, Function function)
      : ComObject<Interface>(iid), m_function(std::move(function)) {}

  HRESULT STDMETHODCALLTYPE Invoke(Args... args) override {
    return run_holding_failure<HRESULT>([&] { return m_function(args...); }, E_UNEXPECTED);
  }

 private:
  Function m_function;
};

// A new handler holding one reference, which the caller releases once it has handed the handler
// to the SDK (the SDK keeps its own): wrap it in ComPtr<Interface>::adopt.
template <class Interface, class... Args>
Interface* make_callback(REFIID iid, std::function<HRESULT(Args...)> function) {
  return new ComCallback<Interface, Args...>(iid, std::move(function));
}

}  // namespace vellmoor::win32
