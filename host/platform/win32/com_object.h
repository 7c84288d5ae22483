// The IUnknown half of a COM object of the host's own that answers one interface: reference
// counted from one (the creator's), deleted at the last Release, and answering QueryInterface
// for IUnknown and the interface's IID.
#pragma once

#include <unknwn.h>

#include <atomic>

namespace vellmoor::win32 {

template <class Interface>
class ComObject : public Interface {
 public:
  explicit ComObject(REFIID iid) : m_iid(iid) {}
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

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

 protected:
  virtual ~ComObject() = default;

 private:
  const IID m_iid;
  std::atomic<ULONG> m_references{1};
};

}  // namespace vellmoor::win32
