/*
 * Keeps the values the host puts for a view that is yet to be made and gives them back when asked.
 * Nothing here acts on them: Environment::CreateCoreWebView2ControllerWithOptions reads the colour
 * back through ICoreWebView2ControllerOptions3 and hands it to the controller.
 */
#include "controller_options.h"

#include "text.h"

namespace stand_in {

ControllerOptions::ControllerOptions()
    : Object("ICoreWebView2ControllerOptions",
             {IID_ICoreWebView2ControllerOptions, IID_ICoreWebView2ControllerOptions2,
              IID_ICoreWebView2ControllerOptions3}) {}

HRESULT ControllerOptions::get_ProfileName(LPWSTR* out) {
  STAND_IN_ENTER("get_ProfileName");
  return give_string(std::wstring_view(m_profile), out);
}

HRESULT ControllerOptions::put_ProfileName(LPCWSTR value) {
  STAND_IN_ENTER("put_ProfileName");
  // Null is stored as the empty string, since a std::wstring cannot be assigned a null pointer.
  m_profile = value ? value : L"";
  return S_OK;
}

HRESULT ControllerOptions::get_IsInPrivateModeEnabled(BOOL* out) {
  STAND_IN_ENTER("get_IsInPrivateModeEnabled");
  if (!out) return E_POINTER;
  *out = m_in_private;
  return S_OK;
}

HRESULT ControllerOptions::put_IsInPrivateModeEnabled(BOOL value) {
  STAND_IN_ENTER("put_IsInPrivateModeEnabled");
  m_in_private = value;
  return S_OK;
}

HRESULT ControllerOptions::get_ScriptLocale(LPWSTR* out) {
  STAND_IN_ENTER("get_ScriptLocale");
  return give_string(std::wstring_view(m_locale), out);
}

HRESULT ControllerOptions::put_ScriptLocale(LPCWSTR value) {
  STAND_IN_ENTER("put_ScriptLocale");
  m_locale = value ? value : L"";
  return S_OK;
}

HRESULT ControllerOptions::get_DefaultBackgroundColor(COREWEBVIEW2_COLOR* out) {
  STAND_IN_ENTER("get_DefaultBackgroundColor");
  if (!out) return E_POINTER;
  *out = m_color;
  return S_OK;
}

HRESULT ControllerOptions::put_DefaultBackgroundColor(COREWEBVIEW2_COLOR value) {
  STAND_IN_ENTER("put_DefaultBackgroundColor");
  // "It will fail for colors with alpha values that don't equal 0 or 255."
  if (value.A != 0 && value.A != 255) return E_INVALIDARG;
  // A refused colour leaves the one before it: an alpha of 128 returns E_INVALIDARG with m_color
  // untouched, while 0 (clear) and 255 (opaque) get here.
  m_color = value;
  return S_OK;
}

}  // namespace stand_in
