// The arguments of the controller's AcceleratorKeyPressed for one key message of the view's
// window: its kind, its virtual key and LPARAM, the physical key status read from that LPARAM,
// and whether the host handled the key.
#pragma once

#include "com_object.h"

namespace stand_in {

// Keeps one key message as plain copies of its kind, key and raw LPARAM, from which the getters
// answer without touching the window again. The host's answer travels the other way: put_Handled
// stores it, and handled() lets the code that raised the event read it afterwards.
class AcceleratorKeyArgs final : public Object<ICoreWebView2AcceleratorKeyPressedEventArgs> {
 public:
  AcceleratorKeyArgs(COREWEBVIEW2_KEY_EVENT_KIND kind, UINT key, LPARAM flags)
      : Object("ICoreWebView2AcceleratorKeyPressedEventArgs",
               {IID_ICoreWebView2AcceleratorKeyPressedEventArgs}),
        m_kind(kind),
        m_key(key),
        m_flags(flags) {}
  HRESULT STDMETHODCALLTYPE get_KeyEventKind(COREWEBVIEW2_KEY_EVENT_KIND* out) override {
    STAND_IN_ENTER("get_KeyEventKind");
    if (!out) return E_POINTER;
    *out = m_kind;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_VirtualKey(UINT* out) override {
    STAND_IN_ENTER("get_VirtualKey");
    if (!out) return E_POINTER;
    *out = m_key;
    return S_OK;
  }
  // The cast keeps the low 32 bits, which hold all the fields of a key message, even where LPARAM
  // is 64 bits wide.
  HRESULT STDMETHODCALLTYPE get_KeyEventLParam(INT* out) override {
    STAND_IN_ENTER("get_KeyEventLParam");
    if (!out) return E_POINTER;
    *out = static_cast<INT>(m_flags);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_PhysicalKeyStatus(COREWEBVIEW2_PHYSICAL_KEY_STATUS* out) override {
    STAND_IN_ENTER("get_PhysicalKeyStatus");
    if (!out) return E_POINTER;
    // For 0xC11D0001 the repeat count is 1, the scan code 0x1D, and bits 24, 30 and 31 are set
    // while 29 is clear: an extended key, down before and now released.
    const auto bit = [this](int at) { return (m_flags >> at) & 1 ? TRUE : FALSE; };
    *out = {static_cast<UINT32>(m_flags & 0xFFFF),
            static_cast<UINT32>((m_flags >> 16) & 0xFF),
            bit(24),
            bit(29),
            bit(30),
            bit(31)};
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_Handled(BOOL* out) override {
    STAND_IN_ENTER("get_Handled");
    if (!out) return E_POINTER;
    *out = m_handled;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) override {
    STAND_IN_ENTER("put_Handled");
    m_handled = handled;
    return S_OK;
  }
  bool handled() const { return m_handled; }

 private:
  COREWEBVIEW2_KEY_EVENT_KIND m_kind;
  UINT m_key;
  LPARAM m_flags;
  // Stays FALSE unless the host calls put_Handled, so a key it ignores reads as not handled.
  BOOL m_handled = FALSE;
};

}  // namespace stand_in
