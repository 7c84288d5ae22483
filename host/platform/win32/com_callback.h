// The SDK's event and completion handlers are COM interfaces with one method, Invoke. This makes
// one from a function: reference counted, answering QueryInterface for IUnknown and its own IID.
#pragma once

#include <unknwn.h>

#include <atomic>
#include <functional>
#include <utility>

namespace vellmoor::win32 {

template <class Interface, class... Args>
class ComCallback final : public Interface {
 public:
  using Function = std::function<HRESULT(Args...)>;

  ComCallback(REFIID iid, Function function) : m_iid(iid), m_function(std::move(function)) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, m_iid)) {
      *object = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --m_references;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE Invoke(Args... args) override { return m_function(args...); }

 private:
  ~ComCallback() = default;

  const IID m_iid;
  Function m_function;
  std::atomic<ULONG> m_references{1};
};

// A new handler holding one reference, which the caller releases once it has handed the handler
// to the SDK (the SDK keeps its own): wrap it in ComPtr<Interface>::adopt.
template <class Interface, class... Args>
Interface* make_callback(REFIID iid, std::function<HRESULT(Args...)> function) {
  return new ComCallback<Interface, Args...>(iid, std::move(function));
}

}  // namespace vellmoor::win32
