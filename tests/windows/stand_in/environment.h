// The environment: made by CreateCoreWebView2EnvironmentWithOptions for a data folder, it makes
// the views' controllers and the responses the host gives to requests. It dies with its browser
// process, after which a new one may be made for the same folder.
#pragma once

#include <string>

#include "com_object.h"

namespace stand_in {

class Environment final : public Object<ICoreWebView2Environment> {
 public:
  explicit Environment(std::string data_folder);

  HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override;
  HRESULT STDMETHODCALLTYPE
  CreateWebResourceResponse(IStream* content, int status, LPCWSTR reason, LPCWSTR headers,
                            ICoreWebView2WebResourceResponse** response) override;
  HRESULT STDMETHODCALLTYPE get_BrowserVersionString(LPWSTR* out) override;
  STAND_IN_NOT_IMPLEMENTED(add_NewBrowserVersionAvailable,
                           ICoreWebView2NewBrowserVersionAvailableEventHandler*,
                           EventRegistrationToken*)
  STAND_IN_NOT_IMPLEMENTED(remove_NewBrowserVersionAvailable, EventRegistrationToken)

  HRESULT usable() const { return m_dead ? kInvalidState : S_OK; }
  void die() { m_dead = true; }

 private:
  // Gives the host its controller, or the failure a test asked for.
  void complete_controller(HWND parent,
                           ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler);

  std::string m_data_folder;
  bool m_dead = false;
};

// The version this runtime says it is.
inline constexpr wchar_t kBrowserVersion[] = L"0.0.0.0 stand-in";

// CreateCoreWebView2EnvironmentWithOptions in the runtime mode.
HRESULT create_environment(PCWSTR browser_folder, PCWSTR data_folder,
                           ICoreWebView2EnvironmentOptions* options,
                           ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler);

}  // namespace stand_in
