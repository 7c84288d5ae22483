/*
 * Builds a window's web view through a chain of engine callbacks: make_web_view asks for the
 * controller, its completion applies the settings, colour, drop rule and bounds, and add_scripts
 * then registers the host's scripts before `ready` gets the controller. If the settings or a
 * script fail, the controller is closed before the failure is reported. The callbacks hold copies
 * or counted references of what they need, because the function that started them may have
 * returned by then. The remaining functions run scripts in a finished view and read its address.
 */
#include "platform/win32/web_view.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "platform/win32/com_callback.h"
#include "platform/win32/hresult_text.h"
#include "platform/win32/wide_text.h"
#include "policy/drop_policy.h"

namespace vellmoor::win32 {

namespace {

// Every setting must take: a view without the host's settings (scripts, host objects, developer
// tools) is not the view the host meant to make.
HRESULT apply_settings(ICoreWebView2* view, const WindowConfig& config) {
  ComPtr<ICoreWebView2Settings> settings;
  if (HRESULT got = view->get_Settings(settings.put()); FAILED(got)) return got;
  if (!settings) return E_NOINTERFACE;
  const bool devtools = config.devtools.value_or(false);
  // The braced list makes all seven calls, in order, before the loop looks at the first result;
  // the earliest failure in that order is the one returned.
  for (HRESULT set :
       {settings->put_AreDevToolsEnabled(devtools),
        settings->put_AreDefaultContextMenusEnabled(TRUE),
        settings->put_IsZoomControlEnabled(config.zoom_hotkeys_enabled),
        settings->put_IsStatusBarEnabled(FALSE),
        settings->put_IsScriptEnabled(!config.javascript_disabled),
        settings->put_AreHostObjectsAllowed(FALSE), settings->put_IsWebMessageEnabled(TRUE)})
    if (FAILED(set)) return set;
  // Later settings sit on later interfaces, which an older runtime may lack. A missing interface
  // is skipped, but a setter that exists and fails still fails the view.
  if (config.user_agent)
    if (auto agent = settings.query<ICoreWebView2Settings2>(IID_ICoreWebView2Settings2))
      if (HRESULT set = agent->put_UserAgent(to_wide(*config.user_agent).c_str()); FAILED(set))
        return set;
  if (auto keys = settings.query<ICoreWebView2Settings3>(IID_ICoreWebView2Settings3))
    if (HRESULT set = keys->put_AreBrowserAcceleratorKeysEnabled(devtools ? TRUE : FALSE);
        FAILED(set))
      return set;
  if (auto autofill = settings.query<ICoreWebView2Settings4>(IID_ICoreWebView2Settings4))
    if (HRESULT set = autofill->put_IsGeneralAutofillEnabled(config.general_autofill_enabled);
        FAILED(set))
      return set;
  return S_OK;
}

// The colour the view paints where its page has not painted, when the record gives one.
std::optional<COREWEBVIEW2_COLOR> background_of(const WindowConfig& config) {
  // Transparency wins over a background colour in the same record: alpha 0 is fully clear to the
  // engine.
  if (config.transparent) return COREWEBVIEW2_COLOR{0, 0, 0, 0};
  if (!config.background_color) return std::nullopt;
  // Alpha is reduced to two values: 0 stays 0, while 128 becomes 255, so a half-clear colour is
  // painted solid.
  const Color& c = *config.background_color;
  // The engine takes a colour either opaque or fully clear.
  return COREWEBVIEW2_COLOR{c.alpha == 0 ? BYTE(0) : BYTE(255), c.red, c.green, c.blue};
}

// A runtime without one of these interfaces keeps its own behaviour for that option, and the view
// is still made. Without a colour in the record the view is set to opaque white.
void apply_controller_options(ICoreWebView2Controller* controller, const WindowConfig& config) {
  if (auto colored =
          ComPtr(controller).query<ICoreWebView2Controller2>(IID_ICoreWebView2Controller2))
    colored->put_DefaultBackgroundColor(
        background_of(config).value_or(COREWEBVIEW2_COLOR{255, 255, 255, 255}));
  // Whatever another program drops is refused at the window, so nothing dropped loads a page.
  if (auto drops = ComPtr(controller).query<ICoreWebView2Controller4>(IID_ICoreWebView2Controller4))
    drops->put_AllowExternalDrop(decide_drop(DragSource::OtherProgram) == DropVerdict::PageHandles);
}

// Adds the scripts one after the other, each once the engine took the one before.
void add_scripts(ComPtr<ICoreWebView2> view, std::shared_ptr<std::vector<std::string>> scripts,
                 std::size_t next, std::function<void(HRESULT)> done) {
  // Reached after the last script, or on the very first call when the list is empty. With two
  // scripts the calls come with `next` 0, 1 and 2, and the third one ends here.
  if (next == scripts->size()) {
    done(S_OK);
    return;
  }
  // The captures keep the view, the list and `done` alive until the engine reports back; `next` is
  // captured by value, so each step knows its own place.
  auto added = ComPtr<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>::adopt(
      make_callback<ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>(
          IID_ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler,
          std::function<HRESULT(HRESULT, LPCWSTR)>(
              [view, scripts, next, done](HRESULT result, LPCWSTR) {
                if (FAILED(result)) {
                  done(result);
                } else {
                  add_scripts(view, scripts, next + 1, done);
                }
                return S_OK;
              })));
  const HRESULT started =
      view->AddScriptToExecuteOnDocumentCreated(to_wide((*scripts)[next]).c_str(), added.get());
  if (FAILED(started)) done(started);
}

// Makes the controller. A colour given only once the view exists comes after the view's first
// frames, which are white: where the runtime takes options, the view is made with its colour.
HRESULT create_controller(ICoreWebView2Environment* environment, HWND window,
                          const WindowConfig& config,
                          ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* made) {
  // The options path needs a colour and every interface on the way. If any step is missing or
  // fails, control falls through to the plain call below, and apply_controller_options sets the
  // colour afterwards.
  if (const auto background = background_of(config))
    if (auto with_options =
            ComPtr(environment).query<ICoreWebView2Environment10>(IID_ICoreWebView2Environment10)) {
      ComPtr<ICoreWebView2ControllerOptions> options;
      if (SUCCEEDED(with_options->CreateCoreWebView2ControllerOptions(options.put())) && options)
        if (auto coloured =
                options.query<ICoreWebView2ControllerOptions3>(IID_ICoreWebView2ControllerOptions3);
            coloured && SUCCEEDED(coloured->put_DefaultBackgroundColor(*background)))
          return with_options->CreateCoreWebView2ControllerWithOptions(window, options.get(), made);
    }
  return environment->CreateCoreWebView2Controller(window, made);
}

}  // namespace

void make_web_view(HWND window, const WindowConfig& config, ICoreWebView2Environment* environment,
                   std::vector<std::string> scripts, ControllerReady ready) {
  // Shared rather than copied: std::function copies its target, and the list is passed on from
  // callback to callback.
  auto shared_scripts = std::make_shared<std::vector<std::string>>(std::move(scripts));
  auto made = ComPtr<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>::adopt(
      make_callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
          IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
          std::function<HRESULT(HRESULT, ICoreWebView2Controller*)>(
              [window, config, shared_scripts, ready](HRESULT result,
                                                      ICoreWebView2Controller* controller) {
                // A success code with no controller is reported as E_POINTER, so `ready` is not
                // told S_OK alongside an error.
                if (FAILED(result) || !controller) {
                  ready(Error{hresult_text("the web view could not be made", result)},
                        FAILED(result) ? result : E_POINTER);
                  return S_OK;
                }
                ComPtr<ICoreWebView2> view;
                controller->get_CoreWebView2(view.put());
                if (!view) {
                  ready(Error{"the web view could not be made"}, E_POINTER);
                  return S_OK;
                }
                if (HRESULT applied = apply_settings(view.get(), config); FAILED(applied)) {
                  controller->Close();
                  ready(
                      Error{hresult_text("the web view's settings could not be applied", applied)},
                      applied);
                  return S_OK;
                }
                apply_controller_options(controller, config);
                // Measured only now, since the window may have changed size while the controller
                // was being made.
                RECT client;
                GetClientRect(window, &client);
                controller->put_Bounds(client);
                // The engine lends `controller` for the length of this callback only; `owned`
                // keeps it alive until the last script is in and `ready` takes it.
                add_scripts(
                    view, shared_scripts, 0, [ready, owned = ComPtr(controller)](HRESULT added) {
                      if (FAILED(added)) {
                        owned->Close();
                        ready(Error{hresult_text("the host's scripts could not be added", added)},
                              added);
                      } else {
                        ready(owned, S_OK);
                      }
                    });
                return S_OK;
              })));
  const HRESULT started = create_controller(environment, window, config, made.get());
  if (FAILED(started))
    ready(Error{hresult_text("the web view could not be made", started)}, started);
}

void run_page_script(ICoreWebView2* view, const std::string& script,
                     std::function<void(HRESULT)> done) {
  auto completed = ComPtr<ICoreWebView2ExecuteScriptCompletedHandler>::adopt(
      make_callback<ICoreWebView2ExecuteScriptCompletedHandler>(
          IID_ICoreWebView2ExecuteScriptCompletedHandler,
          std::function<HRESULT(HRESULT, LPCWSTR)>([done](HRESULT result, LPCWSTR) {
            done(result);
            return S_OK;
          })));
  // A call the engine refuses never completes: it is told here instead.
  if (HRESULT started = view->ExecuteScript(to_wide(script).c_str(), completed.get());
      FAILED(started))
    done(started);
}

// In a child frame `window.top` is another window, so the block is skipped there. The newline
// before the closing brace keeps a script that ends in a `//` comment from swallowing it.
// Top-level `let` and `const` in the script become local to the block.
std::string top_level_only(std::string_view script) {
  // Scripts added for every document run in child frames too; the host's act in the page only.
  return "if (window === window.top) {\n" + std::string(script) + "\n}";
}

// A hung page leaves the callback pending, so silence is the sign of trouble, and a caller who
// needs a verdict has to set its own time limit.
void probe_page(ICoreWebView2* view, std::function<void()> answered) {
  auto done = ComPtr<ICoreWebView2ExecuteScriptCompletedHandler>::adopt(
      make_callback<ICoreWebView2ExecuteScriptCompletedHandler>(
          IID_ICoreWebView2ExecuteScriptCompletedHandler,
          std::function<HRESULT(HRESULT, LPCWSTR)>([answered](HRESULT result, LPCWSTR) {
            if (SUCCEEDED(result)) answered();
            return S_OK;
          })));
  view->ExecuteScript(L"0", done.get());
}

std::string current_source(ICoreWebView2* view) {
  LPWSTR source = nullptr;
  if (FAILED(view->get_Source(&source))) return {};
  return take_string(source);
}

}  // namespace vellmoor::win32
