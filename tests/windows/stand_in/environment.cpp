#include "environment.h"

#include "connection.h"
#include "controller.h"
#include "faults.h"
#include "loop.h"
#include "text.h"
#include "web_resource.h"

namespace stand_in {

namespace {

using vellmoor::win32::ComPtr;
using ControllerDone = ICoreWebView2CreateCoreWebView2ControllerCompletedHandler;
using EnvironmentDone = ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler;

// An option the host's options object gives, or "" when it gives none.
template <class Getter>
std::string option(ICoreWebView2EnvironmentOptions* options, Getter getter) {
  LPWSTR value = nullptr;
  if (!options || FAILED((options->*getter)(&value)) || !value) return "";
  std::string text = utf8(value);
  CoTaskMemFree(value);
  return text;
}

}  // namespace

Environment::Environment(std::string data_folder)
    : Object("ICoreWebView2Environment", {IID_ICoreWebView2Environment}),
      m_data_folder(std::move(data_folder)) {}

HRESULT Environment::CreateCoreWebView2Controller(HWND parent, ControllerDone* handler) {
  STAND_IN_ENTER_WHILE("CreateCoreWebView2Controller", usable());
  if (!handler) return E_POINTER;
  if (!IsWindow(parent)) return E_INVALIDARG;
  post([self = ComPtr<Environment>(this), parent, handler = ComPtr<ControllerDone>(handler)] {
    std::function<void()> complete = [self, parent, handler] {
      self->complete_controller(parent, handler.get());
    };
    if (!keep_if_held("CreateCoreWebView2Controller", complete)) complete();
  });
  return S_OK;
}

void Environment::complete_controller(HWND parent, ControllerDone* handler) {
  {
    if (auto fault = take_fault("CreateCoreWebView2Controller", FaultPoint::Completion)) {
      handler->Invoke(*fault, nullptr);
    } else if (FAILED(usable())) {
      handler->Invoke(usable(), nullptr);
    } else if (!IsWindow(parent)) {
      // The host's window went while the view was being made.
      handler->Invoke(E_ABORT, nullptr);
    } else {
      auto controller =
          ComPtr<Controller>::adopt(new Controller(ComPtr<Environment>(this), parent));
      handler->Invoke(S_OK, controller.get());
    }
  }
}

HRESULT Environment::CreateWebResourceResponse(IStream* content, int status, LPCWSTR reason,
                                               LPCWSTR headers,
                                               ICoreWebView2WebResourceResponse** response) {
  STAND_IN_ENTER_WHILE("CreateWebResourceResponse", usable());
  if (!response) return E_POINTER;
  *response = new WebResourceResponse(content, status, utf8(reason), utf8(headers));
  return S_OK;
}

HRESULT Environment::get_BrowserVersionString(LPWSTR* out) {
  STAND_IN_ENTER_WHILE("get_BrowserVersionString", usable());
  return give_string(std::wstring_view(kBrowserVersion), out);
}

HRESULT create_environment(PCWSTR browser_folder, PCWSTR data_folder,
                           ICoreWebView2EnvironmentOptions* options, EnvironmentDone* handler) {
  STAND_IN_ENTER("CreateCoreWebView2EnvironmentWithOptions");
  if (!handler) return E_POINTER;
  const std::string folder = utf8(data_folder);
  report("environment",
         {{"browser_folder", browser_folder ? nlohmann::json(utf8(browser_folder)) : nullptr},
          {"data_folder", data_folder ? nlohmann::json(folder) : nullptr},
          {"arguments",
           option(options, &ICoreWebView2EnvironmentOptions::get_AdditionalBrowserArguments)},
          {"language", option(options, &ICoreWebView2EnvironmentOptions::get_Language)},
          {"target_version",
           option(options, &ICoreWebView2EnvironmentOptions::get_TargetCompatibleBrowserVersion)}});
  post([folder, handler = ComPtr<EnvironmentDone>(handler)] {
    if (auto fault =
            take_fault("CreateCoreWebView2EnvironmentWithOptions", FaultPoint::Completion)) {
      handler->Invoke(*fault, nullptr);
      return;
    }
    auto environment = ComPtr<Environment>::adopt(new Environment(folder));
    handler->Invoke(S_OK, environment.get());
  });
  return S_OK;
}

}  // namespace stand_in
