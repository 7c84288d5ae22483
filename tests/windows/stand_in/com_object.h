// The IUnknown half of every object the stand-in hands to the host, and the entry check of each
// of their other methods. An object lives by its reference count, is counted by its interface's
// name while it lives, answers QueryInterface for IUnknown and the IIDs it names (an interface
// and its earlier versions), and belongs to the loop thread: any method but IUnknown's called
// from another thread fails with RPC_E_WRONG_THREAD, as the runtime's own objects do.
#pragma once

#include <atomic>
#include <initializer_list>
#include <string>
#include <vector>

#include "faults.h"
#include "platform/win32/webview2_support.h"
#include "registry.h"

namespace stand_in {

// HRESULT_FROM_WIN32(ERROR_INVALID_STATE): what a closed view, a dead browser process's objects,
// and an event's arguments after the event all answer.
inline const HRESULT kInvalidState = HRESULT_FROM_WIN32(ERROR_INVALID_STATE);

// Refuses a call from a thread other than the loop thread (saying so on stderr and to the test),
// then one on an object in no state to take it (`state`, a failure), then gives a failure the
// test asked for, if any.
HRESULT enter_method(const char* method, HRESULT state = S_OK);

// E_NOTIMPL, said on stderr and to the test.
HRESULT not_implemented(const char* method);

template <class Interface>
class Object : public Interface {
 public:
  Object(const char* type, std::initializer_list<IID> iids) : m_type(type), m_iids(iids) {
    count_made(m_type);
  }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    bool known = IsEqualIID(iid, IID_IUnknown);
    for (const IID& mine : m_iids) known = known || IsEqualIID(iid, mine);
    if (!known) {
      *object = nullptr;
      return E_NOINTERFACE;
    }
    *object = static_cast<Interface*>(this);
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --m_references;
    if (left == 0) delete this;
    return left;
  }

 protected:
  virtual ~Object() { count_gone(m_type); }

 private:
  const char* const m_type;
  const std::vector<IID> m_iids;
  std::atomic<ULONG> m_references{1};
};

}  // namespace stand_in

// The entry of every method the host may call: the thread, the object's state and the test's
// failures first.
#define STAND_IN_ENTER_WHILE(method, state)                                               \
  do {                                                                                    \
    if (const HRESULT refused = ::stand_in::enter_method(method, state); FAILED(refused)) \
      return refused;                                                                     \
  } while (false)
#define STAND_IN_ENTER(method) STAND_IN_ENTER_WHILE(method, S_OK)

// A method the host never calls: a call is said on stderr and to the test, since a runtime would
// have done something here that the stand-in does not.
#define STAND_IN_NOT_IMPLEMENTED(name, ...)              \
  HRESULT STDMETHODCALLTYPE name(__VA_ARGS__) override { \
    return ::stand_in::not_implemented(#name);           \
  }
