// The options a view is made with (ICoreWebView2ControllerOptions up to ControllerOptions3), as
// CreateCoreWebView2ControllerOptions gives them: the profile's name, InPrivate, the script locale
// and the colour the view paints before its page does. The stand-in keeps one profile per data
// folder, so only the colour changes what it makes.
#pragma once

#include <string>

#include "com_object.h"

namespace stand_in {

class ControllerOptions final : public Object<ICoreWebView2ControllerOptions3> {
 public:
  ControllerOptions();

  HRESULT STDMETHODCALLTYPE get_ProfileName(LPWSTR* out) override;
  HRESULT STDMETHODCALLTYPE put_ProfileName(LPCWSTR value) override;
  HRESULT STDMETHODCALLTYPE get_IsInPrivateModeEnabled(BOOL* out) override;
  HRESULT STDMETHODCALLTYPE put_IsInPrivateModeEnabled(BOOL value) override;
  // ICoreWebView2ControllerOptions2
  HRESULT STDMETHODCALLTYPE get_ScriptLocale(LPWSTR* out) override;
  HRESULT STDMETHODCALLTYPE put_ScriptLocale(LPCWSTR value) override;
  // ICoreWebView2ControllerOptions3
  HRESULT STDMETHODCALLTYPE get_DefaultBackgroundColor(COREWEBVIEW2_COLOR* out) override;
  HRESULT STDMETHODCALLTYPE put_DefaultBackgroundColor(COREWEBVIEW2_COLOR value) override;

 private:
  // "the default value for profile name is the empty string, and the default value for
  // IsInPrivateModeEnabled is false"; the colour is white by default.
  std::wstring m_profile, m_locale;
  BOOL m_in_private = FALSE;
  COREWEBVIEW2_COLOR m_color{255, 255, 255, 255};
};

}  // namespace stand_in
