// The environment: made by CreateCoreWebView2EnvironmentWithOptions for a data folder, it makes
// the views' controllers and the responses the host gives to requests. Every environment of one
// data folder shares that folder's browser process: they die with it, after which a new one may
// be made for the same folder. A new one may also be made while the old ones live; a view made
// from it while views of the folder made with other options run is refused.
#pragma once

#include <string>
#include <vector>

#include "com_object.h"

namespace stand_in {

// The options an environment was made with that must agree among the views of a data folder.
struct EnvironmentOptions {
  std::string arguments;
  std::string language;
  std::string target_version;
  bool operator==(const EnvironmentOptions&) const = default;
};

class Environment final : public Object<ICoreWebView2Environment10> {
 public:
  // `number`: 1, 2, ... in the order the process asked for environments.
  Environment(int number, std::string data_folder, EnvironmentOptions options);
  ~Environment() override;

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
  int number() const { return m_number; }
  const std::string& data_folder() const { return m_data_folder; }

 private:
  // Both ways of making a controller, later: `background` is the colour its view starts with.
  HRESULT make_controller(HWND parent, COREWEBVIEW2_COLOR background,
                          ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler);
  // Gives the host its controller, or the failure a test asked for or the runtime's rules give.
  void complete_controller(HWND parent, COREWEBVIEW2_COLOR background,
                           ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler);
  // Whether views of the same data folder, made with other options, are running.
  bool options_conflict() const;

  const int m_number;
  std::string m_data_folder;
  EnvironmentOptions m_options;
  bool m_dead = false;
};

// The live environments of a data folder's browser process, not yet dead. Loop thread only.
std::vector<Environment*> environments_sharing(const std::string& data_folder);

// The version this runtime says it is.
inline constexpr wchar_t kBrowserVersion[] = L"0.0.0.0 stand-in";

// CreateCoreWebView2EnvironmentWithOptions in the runtime mode.
HRESULT create_environment(PCWSTR browser_folder, PCWSTR data_folder,
                           ICoreWebView2EnvironmentOptions* options,
                           ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler);

}  // namespace stand_in
