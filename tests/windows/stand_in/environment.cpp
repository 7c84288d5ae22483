/*
 * Makes environments, and the controllers they are asked for, the way the runtime does: the call
 * checks its arguments and returns, and the outcome reaches the host's handler later from the
 * loop. create_environment reads the options and posts the making of an Environment, which enters
 * itself in a shared list. Through that list environments on one data folder find each other, and
 * complete_controller refuses a view whose options conflict with those of a live one.
 */
#include "environment.h"

#include <algorithm>

#include "connection.h"
#include "controller.h"
#include "controller_options.h"
#include "faults.h"
#include "loop.h"
#include "text.h"
#include "web_resource.h"
#include "web_view.h"

namespace stand_in {

namespace {

using vellmoor::win32::ComPtr;
using ControllerDone = ICoreWebView2CreateCoreWebView2ControllerCompletedHandler;
using EnvironmentDone = ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler;

// An option the host's options object gives, or "" when it gives none.
template <class Getter>
std::string option(ICoreWebView2EnvironmentOptions* options, Getter getter) {
  // The getter hands over a string that the caller must free, so it is copied and released here.
  // No options object, a failed getter and a null string all come out as "".
  LPWSTR value = nullptr;
  if (!options || FAILED((options->*getter)(&value)) || !value) return "";
  std::string text = utf8(value);
  CoTaskMemFree(value);
  return text;
}

// Every environment alive, in the order made. Loop thread only.
std::vector<Environment*>& environments() {
  // Never deleted, so an environment released while the process exits still finds the list to take
  // itself out of.
  static auto* const all = new std::vector<Environment*>;
  return *all;
}

int next_environment_number() {
  static int made = 0;
  // The first is 1. Each accepted create_environment call uses one up, even if its completion then
  // fails.
  return ++made;
}

}  // namespace

Environment::Environment(int number, std::string data_folder, EnvironmentOptions options)
    : Object("ICoreWebView2Environment",
             {IID_ICoreWebView2Environment, IID_ICoreWebView2Environment2,
              IID_ICoreWebView2Environment3, IID_ICoreWebView2Environment4,
              IID_ICoreWebView2Environment5, IID_ICoreWebView2Environment6,
              IID_ICoreWebView2Environment7, IID_ICoreWebView2Environment8,
              IID_ICoreWebView2Environment9, IID_ICoreWebView2Environment10}),
      m_number(number),
      m_data_folder(std::move(data_folder)),
      m_options(std::move(options)) {
  // A plain pointer, not a reference: the list keeps no environment alive, and the destructor has
  // to take it out.
  environments().push_back(this);
}

Environment::~Environment() {
  std::erase(environments(), this);
}

std::vector<Environment*> environments_sharing(const std::string& data_folder) {
  std::vector<Environment*> found;
  // Folders are compared as text, exactly as given. An environment whose usable() fails is left
  // out, so it can no longer cause a conflict.
  for (Environment* each : environments())
    if (each->data_folder() == data_folder && SUCCEEDED(each->usable())) found.push_back(each);
  return found;
}

// Differing options alone are no conflict; the other environment must also have a live view. With
// languages "en" and "de" on one folder, the second environment is refused while the first has a
// view alive, and accepted once none is.
bool Environment::options_conflict() const {
  for (const Environment* other : environments_sharing(m_data_folder)) {
    if (other == this || other->m_options == m_options) continue;
    const auto views = views_of(other);
    if (std::any_of(views.begin(), views.end(), [](WebView* view) { return view->alive(); }))
      return true;
  }
  return false;
}

// The colour a view starts with when the host gives none: "By default, this color is set to
// white."
constexpr COREWEBVIEW2_COLOR kWhite{255, 255, 255, 255};

HRESULT Environment::CreateCoreWebView2Controller(HWND parent, ControllerDone* handler) {
  STAND_IN_ENTER_WHILE("CreateCoreWebView2Controller", usable());
  return make_controller(parent, kWhite, handler);
}

HRESULT Environment::CreateCoreWebView2ControllerOptions(ICoreWebView2ControllerOptions** value) {
  STAND_IN_ENTER_WHILE("CreateCoreWebView2ControllerOptions", usable());
  if (!value) return E_POINTER;
  *value = new ControllerOptions();
  return S_OK;
}

HRESULT Environment::CreateCoreWebView2ControllerWithOptions(
    HWND parent, ICoreWebView2ControllerOptions* options, ControllerDone* handler) {
  STAND_IN_ENTER_WHILE("CreateCoreWebView2ControllerWithOptions", usable());
  // A controller is made either way: a test's failure for the one call counts for the other.
  if (auto fault = take_fault("CreateCoreWebView2Controller", FaultPoint::Call)) return *fault;
  // White stays when the host passes no options or an object without the third interface. The
  // colour is copied now, so a change to the options after this call does not reach the view.
  COREWEBVIEW2_COLOR background = kWhite;
  if (options)
    if (auto coloured = ComPtr(options).query<ICoreWebView2ControllerOptions3>(
            IID_ICoreWebView2ControllerOptions3))
      coloured->get_DefaultBackgroundColor(&background);
  return make_controller(parent, background, handler);
}

// Both ways of asking for a controller end here. A null handler or a bad window fails the call
// itself and the handler is not invoked; whatever goes wrong later is told to the handler.
HRESULT Environment::make_controller(HWND parent, COREWEBVIEW2_COLOR background,
                                     ControllerDone* handler) {
  if (!handler) return E_POINTER;
  if (!IsWindow(parent)) return E_INVALIDARG;
  // The host may let go of the environment and the handler as soon as the call returns, so the
  // posted function holds a reference to each. The window is a bare handle and may be gone by
  // then.
  post([self = ComPtr<Environment>(this), parent, background,
        handler = ComPtr<ControllerDone>(handler)] {
    std::function<void()> complete = [self, parent, background, handler] {
      self->complete_controller(parent, background, handler.get());
    };
    // A completion that a test holds back is kept for later; otherwise it runs at once.
    if (!keep_if_held("CreateCoreWebView2Controller", complete)) complete();
  });
  return S_OK;
}

// The first failure found is the one reported, and a test's own fault comes before the real
// checks. Those are made again here because the environment, the window and the other views may
// have changed since the call.
void Environment::complete_controller(HWND parent, COREWEBVIEW2_COLOR background,
                                      ControllerDone* handler) {
  HRESULT failed = S_OK;
  if (auto fault = take_fault("CreateCoreWebView2Controller", FaultPoint::Completion)) {
    failed = *fault;
  } else if (FAILED(usable())) {
    failed = usable();
  } else if (!IsWindow(parent)) {
    // The host's window went while the view was being made.
    failed = E_ABORT;
  } else if (options_conflict()) {
    // The folder's browser process runs with the other environment's options.
    failed = kInvalidState;
  }
  if (FAILED(failed)) {
    // Reported before the handler runs, so it comes ahead of anything the host does in answer.
    report("controller_failed", {{"environment", m_number},
                                 {"parent", reinterpret_cast<std::uintptr_t>(parent)},
                                 {"hr", static_cast<unsigned long>(failed)}});
    handler->Invoke(failed, nullptr);
    return;
  }
  // The controller gets a reference to its environment. The one held here ends with this function,
  // so a host that wants to keep the controller must take its own in the handler.
  auto controller =
      ComPtr<Controller>::adopt(new Controller(ComPtr<Environment>(this), parent, background));
  handler->Invoke(S_OK, controller.get());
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
  // Read before posting, so the host's options object is not needed after this call.
  EnvironmentOptions given{
      option(options, &ICoreWebView2EnvironmentOptions::get_AdditionalBrowserArguments),
      option(options, &ICoreWebView2EnvironmentOptions::get_Language),
      option(options, &ICoreWebView2EnvironmentOptions::get_TargetCompatibleBrowserVersion)};
  const int number = next_environment_number();
  // Reported when asked for, not when made, so a creation that fails later is reported too. A null
  // folder stays null here, apart from an empty one.
  report("environment",
         {{"environment", number},
          {"browser_folder", browser_folder ? nlohmann::json(utf8(browser_folder)) : nullptr},
          {"data_folder", data_folder ? nlohmann::json(folder) : nullptr},
          {"arguments", given.arguments},
          {"language", given.language},
          {"target_version", given.target_version}});
  post([number, folder, given, handler = ComPtr<EnvironmentDone>(handler)] {
    if (auto fault =
            take_fault("CreateCoreWebView2EnvironmentWithOptions", FaultPoint::Completion)) {
      handler->Invoke(*fault, nullptr);
      return;
    }
    // From here on the environment is in the list. It lasts beyond the handler only if something
    // took a reference, such as the host or a controller.
    auto environment = ComPtr<Environment>::adopt(new Environment(number, folder, given));
    handler->Invoke(S_OK, environment.get());
  });
  return S_OK;
}

}  // namespace stand_in
