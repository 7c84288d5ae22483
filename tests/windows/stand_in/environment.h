// The environment: made by CreateCoreWebView2EnvironmentWithOptions for a data folder, it makes
// the views' controllers and the responses the host gives to requests. It dies with its browser
// process, after which a new one may be made for the same folder.
#pragma once

#include <string>

#include "com_object.h"

namespace stand_in {

class Environment final : public Object<ICoreWebView2Environment10> {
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
  // ICoreWebView2Environment2 to Environment9
  STAND_IN_NOT_IMPLEMENTED(CreateWebResourceRequest, LPCWSTR, LPCWSTR, IStream*, LPCWSTR,
                           ICoreWebView2WebResourceRequest**)
  STAND_IN_NOT_IMPLEMENTED(CreateCoreWebView2CompositionController, HWND,
                           ICoreWebView2CreateCoreWebView2CompositionControllerCompletedHandler*)
  STAND_IN_NOT_IMPLEMENTED(CreateCoreWebView2PointerInfo, ICoreWebView2PointerInfo**)
  STAND_IN_NOT_IMPLEMENTED(GetAutomationProviderForWindow, HWND, IUnknown**)
  STAND_IN_NOT_IMPLEMENTED(add_BrowserProcessExited, ICoreWebView2BrowserProcessExitedEventHandler*,
                           EventRegistrationToken*)
  STAND_IN_NOT_IMPLEMENTED(remove_BrowserProcessExited, EventRegistrationToken)
  STAND_IN_NOT_IMPLEMENTED(CreatePrintSettings, ICoreWebView2PrintSettings**)
  STAND_IN_NOT_IMPLEMENTED(get_UserDataFolder, LPWSTR*)
  STAND_IN_NOT_IMPLEMENTED(add_ProcessInfosChanged, ICoreWebView2ProcessInfosChangedEventHandler*,
                           EventRegistrationToken*)
  STAND_IN_NOT_IMPLEMENTED(remove_ProcessInfosChanged, EventRegistrationToken)
  STAND_IN_NOT_IMPLEMENTED(GetProcessInfos, ICoreWebView2ProcessInfoCollection**)
  STAND_IN_NOT_IMPLEMENTED(CreateContextMenuItem, LPCWSTR, IStream*,
                           COREWEBVIEW2_CONTEXT_MENU_ITEM_KIND, ICoreWebView2ContextMenuItem**)
  // ICoreWebView2Environment10
  HRESULT STDMETHODCALLTYPE
  CreateCoreWebView2ControllerOptions(ICoreWebView2ControllerOptions** value) override;
  HRESULT STDMETHODCALLTYPE CreateCoreWebView2ControllerWithOptions(
      HWND parent, ICoreWebView2ControllerOptions* options,
      ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override;
  STAND_IN_NOT_IMPLEMENTED(CreateCoreWebView2CompositionControllerWithOptions, HWND,
                           ICoreWebView2ControllerOptions*,
                           ICoreWebView2CreateCoreWebView2CompositionControllerCompletedHandler*)

  HRESULT usable() const { return m_dead ? kInvalidState : S_OK; }
  void die() { m_dead = true; }

 private:
  // Both ways of making a controller, later: `background` is the colour its view starts with.
  HRESULT make_controller(HWND parent, COREWEBVIEW2_COLOR background,
                          ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler);
  // Gives the host its controller, or the failure a test asked for.
  void complete_controller(HWND parent, COREWEBVIEW2_COLOR background,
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
