// An owning reference to a COM object: released when it goes, like the SDK's samples' ComPtr,
// which mingw-w64 lacks in a form that works without the compiler's __uuidof.
#pragma once

#include <unknwn.h>

#include <utility>

namespace vellmoor::win32 {

template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  // Takes a reference of its own.
  explicit ComPtr(T* object) : m_object(object) {
    if (m_object) m_object->AddRef();
  }
  ComPtr(const ComPtr& other) : ComPtr(other.m_object) {}
  ComPtr(ComPtr&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
  ComPtr& operator=(ComPtr other) noexcept {
    std::swap(m_object, other.m_object);
    return *this;
  }
  ~ComPtr() { reset(); }

  // Adopts a reference the caller already holds.
  static ComPtr adopt(T* object) {
    ComPtr owned;
    owned.m_object = object;
    return owned;
  }

  void reset() {
    if (T* object = std::exchange(m_object, nullptr)) object->Release();
  }

  // Gives up the reference without releasing it: for an object that must not be released here.
  T* detach() { return std::exchange(m_object, nullptr); }

  // For an out parameter: releases what is held, then receives a new reference.
  T** put() {
    reset();
    return &m_object;
  }

  // The interface `iid` of the same object, or nothing.
  template <class U>
  ComPtr<U> query(REFIID iid) const {
    ComPtr<U> other;
    if (m_object) m_object->QueryInterface(iid, reinterpret_cast<void**>(other.put()));
    return other;
  }

  T* get() const { return m_object; }
  T* operator->() const { return m_object; }
  explicit operator bool() const { return m_object != nullptr; }

 private:
  T* m_object = nullptr;
};

}  // namespace vellmoor::win32
