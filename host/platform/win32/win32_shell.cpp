// The Win32 web-view shell: the message loop, the windows by label with their web views, the
// engine's events wired to the core's rules, and the exit decision when the last window is gone.
#include <windows.h>

#include <cstdio>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/url_origin.h"
#include "base/worker_pool.h"
#include "bridge/answer_gate.h"
#include "bridge/bridge.h"
#include "bridge/host_actions.h"
#include "bridge/page_scripts.h"
#include "config/asset_origin.h"
#include "config/package_info.h"
#include "platform/failure_report.h"
#include "platform/main_thread.h"
#include "platform/shell.h"
#include "platform/win32/app_user_model_id.h"
#include "platform/win32/asset_requests.h"
#include "platform/win32/com_callback.h"
#include "platform/win32/context_menu.h"
#include "platform/win32/downloads.h"
#include "platform/win32/dpi_awareness.h"
#include "platform/win32/foreground.h"
#include "platform/win32/fullscreen.h"
#include "platform/win32/held_failure.h"
#include "platform/win32/hresult_text.h"
#include "platform/win32/loop_timer.h"
#include "platform/win32/native_window.h"
#include "platform/win32/navigation_guard.h"
#include "platform/win32/new_windows.h"
#include "platform/win32/ole_init.h"
#include "platform/win32/page_watch.h"
#include "platform/win32/permissions.h"
#include "platform/win32/retry_clock.h"
#include "platform/win32/runtime_check.h"
#include "platform/win32/save_dialog.h"
#include "platform/win32/single_instance.h"
#include "platform/win32/system_open.h"
#include "platform/win32/title_bar.h"
#include "platform/win32/web_environment.h"
#include "platform/win32/web_messages.h"
#include "platform/win32/web_view.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/window_closing.h"
#include "windows/run_exit.h"
#include "windows/view_retry.h"
#include "windows/view_visibility.h"
#include "windows/window_activation.h"
#include "windows/window_claim.h"
#include "windows/window_close.h"
#include "windows/window_registry.h"

namespace vellmoor::win32 {

namespace {

// Shows the window's save question, on a turn of the loop of its own: the dialog's own loop runs
// inside it.
constexpr UINT kAskWhereToSave = WM_APP + 2;

// Answers go to the web view that asked, if it is still there when they come, and into the
// document that asked, if it is still the view's.
struct ViewSlot {
  ICoreWebView2* view = nullptr;
  AnswerGate answers;
};

bool has_class(HWND window, const wchar_t* name) {
  wchar_t kind[64] = {};
  return GetClassNameW(window, kind, static_cast<int>(std::size(kind))) &&
         lstrcmpiW(kind, name) == 0;
}

template <class Handler, class Args>
ComPtr<Handler> event_handler(REFIID iid, std::function<HRESULT(ICoreWebView2*, Args*)> function) {
  return ComPtr<Handler>::adopt(make_callback<Handler>(iid, std::move(function)));
}

class Win32Shell;

struct NativeWindow {
  NativeWindow(Win32Shell* shell, WindowConfig config, std::string url, bool at_start)
      : shell(shell), config(std::move(config)), url(std::move(url)), at_start(at_start) {}
  NativeWindow(const NativeWindow&) = delete;
  NativeWindow& operator=(const NativeWindow&) = delete;

  Win32Shell* shell;
  WindowConfig config;
  std::string url;
  bool at_start;
  HWND window = nullptr;
  HBRUSH background = nullptr;
  ComPtr<ICoreWebView2Environment> environment;
  ComPtr<ICoreWebView2Controller> controller;
  ComPtr<ICoreWebView2> view;
  std::shared_ptr<ViewSlot> slot = std::make_shared<ViewSlot>();
  unsigned generation = 0;  // how often the web view was made again
  std::string source;       // the address of the page last shown, kept past the view's end
  std::string navigating;   // the top-level navigation the host last let through in the view
  bool not_made = false;    // destroyed because its web view could not be made
  int view_failures = 0;    // tries in a row to make its web view that failed
  // What set off the view's last navigations, for the downloads that answer them.
  NavigationTrail navigations;
  // The loads the host started in the view: the engine calls them the player's.
  HostNavigations own_navigations;
  // A save dialog of this window waits for the player, or is about to be shown.
  std::shared_ptr<bool> asking = std::make_shared<bool>(false);
  // The question the dialog is about to ask; dropped with the window, it cancels its download.
  std::optional<SaveQuestion> save_question;
  std::unique_ptr<NativePageWatch> watch;
  std::shared_ptr<WindowFullscreen> fullscreen;  // held weakly by the view's handlers
  bool view_shown = true;                        // what the view's IsVisible was last set to
  WindowClose closing;                           // the player's close lets the page end first

  ~NativeWindow() {
    if (background) DeleteObject(background);
  }
};

class Win32Shell final : public Shell, public HostActions {
 public:
  Win32Shell(const AppContext& context, WorkerPool& pool)
      : m_context(context),
        m_pool(pool),
        m_bridge(context.run_key, m_registry, *this, pool, std::cerr) {}

  int run() override {
    // The engine's objects live in this thread's single-threaded apartment.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (claim_instance() == InstanceRole::Second) {
      std::fprintf(stderr, "%s is already running: its window was brought forward\n",
                   std::string(package::kProductName).c_str());
      return 0;
    }
    init_main_thread();
    listen_for_second_starts([this] { bring_forward(); });
    register_window_class(&Win32Shell::procedure);
    run_on_main([this] { on_ready(); });
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      if (fullscreen_key_in_host(message) || keys_for_native_controls(message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
      // A failure that escaped a handler ends the run once the message is dispatched.
      if (auto failure = take_held_failure()) {
        report_failure(*failure);
        m_run.fail();
        break;
      }
    }
    close_main_thread();
    // The engine's objects go while this thread's apartment still runs.
    end_windows();
    forget_all_environments();
    return m_run.status();
  }

  // Tab, Enter and Space on the buttons of a window's message or question, as in a dialog. Only
  // there: the keys the web view has are the page's.
  static bool keys_for_native_controls(MSG& message) {
    if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST || !message.hwnd)
      return false;
    if (!has_class(message.hwnd, L"Button")) return false;
    HWND top = GetAncestor(message.hwnd, GA_ROOT);
    return top && IsDialogMessageW(top, &message);
  }

  // The fullscreen key where the host's own window has the keys: the window itself, or the
  // buttons of its message or question. The web view's keys reach the engine, which raises
  // AcceleratorKeyPressed for them.
  static bool fullscreen_key_in_host(const MSG& message) {
    if ((message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) || !message.hwnd)
      return false;
    HWND top = GetAncestor(message.hwnd, GA_ROOT);
    if (!top || !has_class(top, kWindowClassName)) return false;
    if (message.hwnd != top && !has_class(message.hwnd, L"Button")) return false;
    auto* native = reinterpret_cast<NativeWindow*>(GetWindowLongPtrW(top, GWLP_USERDATA));
    return native && native->fullscreen &&
           native->fullscreen->on_key_down(message.wParam, message.lParam);
  }

  // HostActions: called from worker threads; the windows are touched on the loop thread only.

  void create_window(const WindowConfig& config, std::string url) override {
    run_on_main([this, config, url = std::move(url)] {
      if (Status made = open_window(config, url, false); !made)
        report_failure("window `" + config.label + "` could not be made: " + made.error());
    });
  }

  void focus_window(const std::string& label) override {
    // Once the loop has ended there is no window left to bring forward.
    (void)run_on_main_and_wait([this, &label] {
      NativeWindow* native = find(label);
      if (!native) return;
      // A window whose page ended comes forward with its page loading again, never blank.
      if (native->watch) native->watch->revive();
      focus_native_window(native->window);
    });
  }

  void close_window(const std::string& label) override {
    run_on_main([this, label] {
      if (NativeWindow* native = find(label)) PostMessageW(native->window, WM_CLOSE, 0, 0);
    });
  }

  Status open_url(const std::string& url) override { return open_with_system(url); }

 private:
  void on_ready() {
    for (const WindowConfig& config : m_context.windows) {
      if (!config.create) continue;
      if (Status made = create_configured(config); !made) {
        fail_setup(made.error());
        return;
      }
    }
  }

  void fail_setup(const std::string& error) {
    report_failure("Failed to setup app: " + error);
    m_run.fail();
    end_run();
  }

  // Ends the loop with the run's status. The environments go first, while their browser
  // processes can still be told.
  void end_run() {
    forget_all_environments();
    PostQuitMessage(m_run.status());
  }

  // The exit decision once a window is gone, or could not be made.
  void end_if_last(WindowRegistry::Removal removal, WindowGone how) {
    if (m_run.ends_after(removal, how)) end_run();
  }

  Status not_made(const std::string& label, Status failure) {
    end_if_last(m_registry.remove(label), WindowGone::NotMade);
    return failure;
  }

  // After the loop: the views are closed and the windows destroyed without the exit decision.
  void end_windows() {
    for (auto& [label, native] : m_windows) {
      native->slot->view = nullptr;
      if (native->controller) native->controller->Close();
      SetWindowLongPtrW(native->window, GWLP_USERDATA, 0);
      DestroyWindow(native->window);
    }
    m_windows.clear();
  }

  Status create_configured(const WindowConfig& config) {
    auto url = claim_window(m_registry, config);
    if (!url) return Error{url.error()};
    return open_window(config, *url, true);
  }

  // Makes the native window and starts its web view for a registered label; loop thread only.
  Status open_window(const WindowConfig& config, const std::string& url, bool at_start) {
    if (!m_runtime_checked) {
      if (Status runtime = check_web_runtime(); !runtime) return not_made(config.label, runtime);
      m_runtime_checked = true;
    }
    if (config.drag_drop_enabled) {
      if (Status ole = init_ole_for_drag_and_drop(); !ole) return not_made(config.label, ole);
    }
    auto native = std::make_unique<NativeWindow>(this, config, url, at_start);
    native->background = background_brush(config);
    HWND window = make_native_window(config, native.get());
    if (!window)
      return not_made(config.label,
                      Error{"the window could not be made: " + os_error_text(GetLastError())});
    apply_title_bar_theme(window, config, system_apps_dark());
    NativeWindow& made = *native;
    m_windows[config.label] = std::move(native);
    PageActions page;
    // What the watch shows is read again by the one rule, with the window's minimising.
    page.show = [this, &made](bool) { show_view(made); };
    page.load = [this, &made](const std::string& address) {
      if (made.view) navigate(made, address);
    };
    // Not inside the watch's own call, which may come from the dead view's event.
    page.remake = [this, label = config.label, window](const std::string& address) {
      run_on_main([this, label, window, address] {
        NativeWindow* native = find(label);
        if (native && native->window == window) remake_web_view(*native, address);
      });
    };
    page.probe = [&made](std::function<void()> answered) {
      if (!made.view) return;
      probe_page(made.view.get(),
                 [slot = std::weak_ptr<ViewSlot>(made.slot), answered = std::move(answered)] {
                   if (auto alive = slot.lock(); alive && alive->view) answered();
                 });
    };
    made.watch = std::make_unique<NativePageWatch>(window, config.label, url, std::move(page));
    made.fullscreen = std::make_shared<WindowFullscreen>(
        window, window_kind(config.label), [this, label = config.label](std::string_view script) {
          ask_page_out_of_fullscreen(label, script);
        });
    if (config.fullscreen) made.fullscreen->open_fullscreen(config.maximized);
    show_native_window(window, config);
    start_web_view(made, url);
    return ok_status();
  }

  // The view's browser process is gone and the engine closed the view: a new one takes its
  // place, in a new environment (made once for all the windows that shared the old one), with
  // the same scripts and events.
  void remake_web_view(NativeWindow& native, const std::string& address) {
    std::fprintf(stderr, "window `%s`: making its web view again\n", native.config.label.c_str());
    native.slot->view = nullptr;
    native.slot = std::make_shared<ViewSlot>();
    if (native.controller) native.controller->Close();
    native.controller.reset();
    native.view.reset();
    forget_environment(native.config, native.environment.get());
    native.environment.reset();
    ++native.generation;
    start_web_view(native, address);
  }

  // Makes the window's web view and loads `address` in it.
  void start_web_view(NativeWindow& started, const std::string& address) {
    const std::string label = started.config.label;
    const HWND window = started.window;
    const unsigned generation = started.generation;
    // Still the window, and the view, this was started for.
    auto current = [this, label, window, generation]() -> NativeWindow* {
      NativeWindow* native = find(label, generation);
      return native && native->window == window ? native : nullptr;
    };
    environment_for(started.config, [this, label, window, address, current](auto environment) {
      NativeWindow* native = current();
      if (!native) return;  // closed or started again meanwhile
      if (!environment) {
        web_view_failed(*native, environment.error());
        return;
      }
      native->environment = *environment;
      std::vector<std::string> scripts{
          top_level_only(relay_script(RelayChannel::WebView2)),
          top_level_only(bridge_script(m_context.run_key, label) + "\n" +
                         std::string(link_interception_script()))};
      make_web_view(window, native->config, environment->get(), std::move(scripts),
                    [this, address, current](auto controller, HRESULT failure) {
                      NativeWindow* native = current();
                      if (!native) {
                        if (controller) (*controller)->Close();
                        return;
                      }
                      if (!controller) {
                        if (!try_web_view_again(*native, address, controller.error(), failure))
                          web_view_failed(*native, controller.error());
                        return;
                      }
                      native->view_failures = 0;
                      native->controller = *controller;
                      native->controller->get_CoreWebView2(native->view.put());
                      native->slot->view = native->view.get();
                      if (HRESULT wired = wire(*native); FAILED(wired)) {
                        native->slot->view = nullptr;
                        native->controller->Close();
                        native->controller.reset();
                        native->view.reset();
                        web_view_failed(
                            *native,
                            hresult_text("the web view's events could not be wired", wired));
                        return;
                      }
                      resize(*native);
                      native->view_shown = true;  // as the engine makes a view
                      if (native->watch) native->watch->on_view_remade(true);
                      show_view(*native);
                      // The engine gives a new view the keys only by the player's click or the
                      // host's word: in the active window, it has them as the window would.
                      if (GetForegroundWindow() == native->window) give_keys(*native);
                      navigate(*native, address);
                    });
    });
  }

  // The engine advises trying again from a new environment, unless the folder's running views
  // were made with other options. The window lets go of its environment (other windows keep
  // theirs) and, if still there after the wait, starts again. False when the failure is the
  // window's now.
  bool try_web_view_again(NativeWindow& native, const std::string& address,
                          const std::string& error, HRESULT code) {
    const ViewFailure failure = code == HRESULT_FROM_WIN32(ERROR_INVALID_STATE)
                                    ? ViewFailure::InvalidState
                                    : ViewFailure::Other;
    const auto wait = view_retry_wait(++native.view_failures, failure);
    if (!wait) {
      // The window is left without a view: it needs no environment, and the run's end lets go
      // of the ones it keeps before its loop ends.
      native.view_failures = 0;
      native.environment.reset();
      return false;
    }
    std::fprintf(stderr, "window `%s`: %s; trying again in %lld ms from a new environment\n",
                 native.config.label.c_str(), error.c_str(), static_cast<long long>(wait->count()));
    forget_environment(native.config, native.environment.get());
    native.environment.reset();
    const std::string label = native.config.label;
    const HWND window = native.window;
    const unsigned generation = native.generation;
    return run_after(retry_timer_milliseconds(*wait), [this, label, window, generation, address] {
      NativeWindow* again = find(label, generation);
      if (again && again->window == window) start_web_view(*again, address);
    });
  }

  // Loads `address` in the window's view; a load the engine refuses is said, and the window's
  // watch shows its message in place of a blank page.
  void navigate(NativeWindow& native, const std::string& address) {
    native.own_navigations.started(address);
    const HRESULT started = native.view->Navigate(to_wide(address).c_str());
    if (SUCCEEDED(started)) return;
    native.own_navigations.refused(address);
    std::fprintf(stderr, "window `%s`: the engine refused to load %s (0x%08lX)\n",
                 native.config.label.c_str(), address.substr(0, 200).c_str(),
                 static_cast<unsigned long>(started));
    if (native.watch) native.watch->on_load_refused(address);
  }

  void web_view_failed(NativeWindow& native, const std::string& error) {
    if (native.generation > 0) {
      // Made again after its browser process ended: the window stays, with its message.
      std::fprintf(stderr, "window `%s`: its web view could not be made again: %s\n",
                   native.config.label.c_str(), error.c_str());
      if (native.watch) native.watch->on_view_remade(false);
      return;
    }
    if (native.at_start) {
      fail_setup(error);
      return;
    }
    report_failure("window `" + native.config.label + "` could not be made: " + error);
    native.not_made = true;
    DestroyWindow(native.window);
  }

  // The engine's events, each carried to the core's rule. Every part must take: a view missing
  // one of them (the asset filter, a navigation guard) is not safe to show a page in.
  HRESULT wire(NativeWindow& native) {
    ICoreWebView2* view = native.view.get();
    const std::string label = native.config.label;
    const WindowKind kind = window_kind(label);
    const unsigned generation = native.generation;
    HRESULT wired = S_OK;
    auto check = [&wired](HRESULT result) {
      if (SUCCEEDED(wired) && FAILED(result)) wired = result;
    };
    EventRegistrationToken token;
    auto open_outside = [this](std::string address) { open_in_background(std::move(address)); };

    check(add_asset_filter(view));
    check(view->add_WebResourceRequested(
        event_handler<ICoreWebView2WebResourceRequestedEventHandler,
                      ICoreWebView2WebResourceRequestedEventArgs>(
            IID_ICoreWebView2WebResourceRequestedEventHandler,
            [this, label, kind](ICoreWebView2* sender,
                                ICoreWebView2WebResourceRequestedEventArgs* args) {
              NativeWindow* native = find(label);
              if (!native || !native->environment)
                // The window is going: the view's own environment answers, so that the request
                // never goes on to the network.
                return refuse_asset_request(environment_of(sender).get(), args, 503,
                                            "the window is closing");
              AssetRequester requester{kind, current_source(sender), native->navigating,
                                       url_origin(native->url)};
              return serve_asset_request(native->environment.get(), args, std::move(requester),
                                         *m_context.assets, m_pool);
            })
            .get(),
        &token));

    check(view->add_WebMessageReceived(
        event_handler<ICoreWebView2WebMessageReceivedEventHandler,
                      ICoreWebView2WebMessageReceivedEventArgs>(
            IID_ICoreWebView2WebMessageReceivedEventHandler,
            [this, label, slot = std::weak_ptr<ViewSlot>(native.slot)](
                ICoreWebView2* sender, ICoreWebView2WebMessageReceivedEventArgs* args) {
              auto alive = slot.lock();
              const std::uint64_t caller = alive ? alive->answers.document() : 0;
              on_web_message(args, label, current_source(sender), m_bridge,
                             [label, slot, caller](std::string answer, std::string if_lost) {
                               auto deliver = [label, slot, caller, answer = std::move(answer),
                                               if_lost = std::move(if_lost)] {
                                 deliver_answer(label, slot, {caller, answer, if_lost});
                               };
                               // Once the loop has ended the page has gone with it.
                               if (on_main_thread()) {
                                 deliver();
                               } else {
                                 run_on_main(std::move(deliver));
                               }
                             });
              return S_OK;
            })
            .get(),
        &token));

    // A top-level navigation let through is remembered: its document's own request speaks for it.
    auto navigation = [this, label, kind, open_outside](bool top_level) {
      return [this, label, kind, open_outside, top_level](
                 ICoreWebView2*, ICoreWebView2NavigationStartingEventArgs* args) {
        NativeWindow* native = find(label);
        if (!native) return args->put_Cancel(TRUE);
        if (top_level && is_close_navigation(native->closing, args)) {
          // Not the page's, but answers given meanwhile would still run in the blank page.
          UINT64 id = 0;
          if (SUCCEEDED(args->get_NavigationId(&id)))
            native->slot->answers.navigation_started(id, "about:blank");
          return S_OK;
        }
        const HRESULT handled =
            on_navigation_starting(kind, args, native->navigations, open_outside,
                                   top_level ? &native->own_navigations : nullptr);
        BOOL cancelled = TRUE;
        LPWSTR uri = nullptr;
        UINT64 id = 0;
        if (top_level && SUCCEEDED(args->get_Cancel(&cancelled)) && !cancelled &&
            SUCCEEDED(args->get_Uri(&uri))) {
          native->navigating = take_string(uri);
          if (SUCCEEDED(args->get_NavigationId(&id)))
            native->slot->answers.navigation_started(id, native->navigating);
          if (native->watch) native->watch->on_navigation_started(native->navigating);
        }
        return handled;
      };
    };
    check(view->add_NavigationStarting(
        event_handler<ICoreWebView2NavigationStartingEventHandler,
                      ICoreWebView2NavigationStartingEventArgs>(
            IID_ICoreWebView2NavigationStartingEventHandler, navigation(true))
            .get(),
        &token));
    check(view->add_FrameNavigationStarting(
        event_handler<ICoreWebView2NavigationStartingEventHandler,
                      ICoreWebView2NavigationStartingEventArgs>(
            IID_ICoreWebView2NavigationStartingEventHandler, navigation(false))
            .get(),
        &token));

    check(view->add_NewWindowRequested(
        event_handler<ICoreWebView2NewWindowRequestedEventHandler,
                      ICoreWebView2NewWindowRequestedEventArgs>(
            IID_ICoreWebView2NewWindowRequestedEventHandler,
            [open_outside](ICoreWebView2*, ICoreWebView2NewWindowRequestedEventArgs* args) {
              return on_new_window_requested(args, open_outside);
            })
            .get(),
        &token));

    check(view->add_PermissionRequested(
        event_handler<ICoreWebView2PermissionRequestedEventHandler,
                      ICoreWebView2PermissionRequestedEventArgs>(
            IID_ICoreWebView2PermissionRequestedEventHandler,
            [kind](ICoreWebView2*, ICoreWebView2PermissionRequestedEventArgs* args) {
              return on_permission_requested(kind, args);
            })
            .get(),
        &token));

    if (auto view4 = native.view.query<ICoreWebView2_4>(IID_ICoreWebView2_4))
      check(view4->add_DownloadStarting(
          event_handler<ICoreWebView2DownloadStartingEventHandler,
                        ICoreWebView2DownloadStartingEventArgs>(
              IID_ICoreWebView2DownloadStartingEventHandler,
              [this, label, kind, open_outside](ICoreWebView2*,
                                                ICoreWebView2DownloadStartingEventArgs* args) {
                NativeWindow* native = find(label);
                // The navigation that asked for it brings no page: its page keeps its calls.
                if (native) settle_answers(label, native->slot, download_address(args));
                if (!native) {
                  // The window is going: nothing is saved for it.
                  NavigationTrail none;
                  DownloadWindow gone{WindowKind::Other, none, std::make_shared<bool>(false),
                                      [](SaveQuestion) {}, open_outside};
                  return on_download_starting(args, gone);
                }
                DownloadWindow window{kind, native->navigations, native->asking,
                                      [this, label](SaveQuestion question) {
                                        put_save_question(label, std::move(question));
                                      },
                                      open_outside};
                return on_download_starting(args, window);
              })
              .get(),
          &token));

    if (auto view11 = native.view.query<ICoreWebView2_11>(IID_ICoreWebView2_11))
      check(view11->add_ContextMenuRequested(
          event_handler<ICoreWebView2ContextMenuRequestedEventHandler,
                        ICoreWebView2ContextMenuRequestedEventArgs>(
              IID_ICoreWebView2ContextMenuRequestedEventHandler,
              [kind](ICoreWebView2*, ICoreWebView2ContextMenuRequestedEventArgs* args) {
                return on_context_menu_requested(kind, args);
              })
              .get(),
          &token));

    // A view already made again says nothing more about its window.
    check(view->add_ProcessFailed(
        event_handler<ICoreWebView2ProcessFailedEventHandler, ICoreWebView2ProcessFailedEventArgs>(
            IID_ICoreWebView2ProcessFailedEventHandler,
            [this, label, generation](ICoreWebView2*, ICoreWebView2ProcessFailedEventArgs* args) {
              NativeWindow* native = find(label, generation);
              if (native && native->closing.closing()) {
                // A page whose process went while it was ending leaves nothing to wait for.
                COREWEBVIEW2_PROCESS_FAILED_KIND kind{};
                if (SUCCEEDED(args->get_ProcessFailedKind(&kind)) &&
                    kind != COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE) {
                  close_step(*native, native->closing.page_gone());
                  return S_OK;
                }
              }
              if (native && native->watch) native->watch->on_process_failed(args);
              return S_OK;
            })
            .get(),
        &token));
    check(view->add_NavigationCompleted(
        event_handler<ICoreWebView2NavigationCompletedEventHandler,
                      ICoreWebView2NavigationCompletedEventArgs>(
            IID_ICoreWebView2NavigationCompletedEventHandler,
            [this, label, generation](ICoreWebView2*,
                                      ICoreWebView2NavigationCompletedEventArgs* args) {
              NativeWindow* native = find(label, generation);
              UINT64 id = 0;
              if (native && SUCCEEDED(args->get_NavigationId(&id)))
                run_answers(label, native->slot, native->slot->answers.ended(id));
              if (native) {
                // The close's own navigation away is no page of the window's to watch.
                const CloseStep step = close_navigation_ended(native->closing, args);
                if (step != CloseStep::Nothing) {
                  close_step(*native, step);
                  return S_OK;
                }
              }
              if (native && native->watch)
                native->watch->on_navigation_completed(args, native->navigating,
                                                       source_of(*native));
              return S_OK;
            })
            .get(),
        &token));

    check(wire_fullscreen(native.controller.get(), view, native.fullscreen));

    // A new document: answers held for the one it replaced settle nothing.
    check(view->add_ContentLoading(
        event_handler<ICoreWebView2ContentLoadingEventHandler,
                      ICoreWebView2ContentLoadingEventArgs>(
            IID_ICoreWebView2ContentLoadingEventHandler,
            [this, label, generation](ICoreWebView2*, ICoreWebView2ContentLoadingEventArgs*) {
              if (NativeWindow* native = find(label, generation)) native->slot->answers.committed();
              return S_OK;
            })
            .get(),
        &token));

    check(view->add_SourceChanged(
        event_handler<ICoreWebView2SourceChangedEventHandler, ICoreWebView2SourceChangedEventArgs>(
            IID_ICoreWebView2SourceChangedEventHandler,
            [this, label, generation](ICoreWebView2* sender, ICoreWebView2SourceChangedEventArgs*) {
              if (NativeWindow* native = find(label, generation))
                native->source = current_source(sender);
              return S_OK;
            })
            .get(),
        &token));
    return wired;
  }

  // The question waits in its window for a turn of the loop of its own. A window that is gone, or
  // that cannot be sent the message, drops it, which cancels the download.
  void put_save_question(const std::string& label, SaveQuestion question) {
    NativeWindow* native = find(label);
    if (!native) return;
    native->save_question.emplace(std::move(question));
    if (!PostMessageW(native->window, kAskWhereToSave, 0, 0)) native->save_question.reset();
  }

  // Shows the window's save question and gives the player's answer. The dialog runs its own
  // loop, in which the window may close and `native` go: nothing of it is used after the dialog.
  static void ask_question(NativeWindow& native) {
    if (!native.save_question) return;
    SaveQuestion question = std::move(*native.save_question);
    native.save_question.reset();
    const HWND owner = native.window;
    question.answer(ask_where_to_save(owner, question.proposed_name()));
  }

  // An answer runs only in the document that made the call, and waits while a navigation of the
  // view is under way: a script given then would run in the document that navigation brings.
  static void deliver_answer(const std::string& label, const std::weak_ptr<ViewSlot>& slot,
                             HeldAnswer answer) {
    auto alive = slot.lock();
    if (!alive || !alive->view) return;
    switch (alive->answers.fate(answer.document)) {
      case AnswerFate::Drop:
        return;
      case AnswerFate::Hold:
        alive->answers.hold(std::move(answer));
        return;
      case AnswerFate::Run:
        run_answer(label, slot, answer.script, std::move(answer.if_lost));
        return;
    }
  }

  static void run_answers(const std::string& label, const std::shared_ptr<ViewSlot>& slot,
                          std::vector<HeldAnswer> answers) {
    for (HeldAnswer& answer : answers)
      run_answer(label, slot, answer.script, std::move(answer.if_lost));
  }

  // A download started: the navigation that asked for it, if one did, ends without a page.
  static void settle_answers(const std::string& label, const std::shared_ptr<ViewSlot>& slot,
                             const std::string& address) {
    if (!address.empty()) run_answers(label, slot, slot->answers.became_download(address));
  }

  static std::string download_address(ICoreWebView2DownloadStartingEventArgs* args) {
    ComPtr<ICoreWebView2DownloadOperation> operation;
    LPWSTR uri = nullptr;
    if (FAILED(args->get_DownloadOperation(operation.put())) || !operation ||
        FAILED(operation->get_Uri(&uri)))
      return {};
    return take_string(uri);
  }

  // Puts a bridge answer into the page, if its view is still there. An answer the page does not
  // take (the engine refused the script, or it failed) is said, and the call is rejected with an
  // error text instead, so that the page's promise never waits for ever.
  static void run_answer(const std::string& label, const std::weak_ptr<ViewSlot>& slot,
                         const std::string& answer, std::string if_lost) {
    auto alive = slot.lock();
    if (!alive || !alive->view) return;
    run_page_script(alive->view, answer, [label, slot, if_lost = std::move(if_lost)](HRESULT sent) {
      if (SUCCEEDED(sent)) return;
      std::fprintf(stderr,
                   "window `%s`: an answer could not reach the page (0x%08lX); the call is "
                   "rejected instead\n",
                   label.c_str(), static_cast<unsigned long>(sent));
      auto again = slot.lock();
      if (!again || !again->view) return;
      run_page_script(again->view, if_lost, [label](HRESULT rejected) {
        if (FAILED(rejected))
          std::fprintf(stderr,
                       "window `%s`: the rejection could not reach the page either "
                       "(0x%08lX)\n",
                       label.c_str(), static_cast<unsigned long>(rejected));
      });
    });
  }

  // Runs the fullscreen's script in the page the window shows now; a refusal is said.
  void ask_page_out_of_fullscreen(const std::string& label, std::string_view script) {
    NativeWindow* native = find(label);
    if (!native || !native->view) return;
    run_page_script(native->view.get(), std::string(script), [label](HRESULT ran) {
      if (FAILED(ran))
        std::fprintf(stderr,
                     "window `%s`: the page could not be asked to leave fullscreen (0x%08lX)\n",
                     label.c_str(), static_cast<unsigned long>(ran));
    });
  }

  static ComPtr<ICoreWebView2Environment> environment_of(ICoreWebView2* view) {
    ComPtr<ICoreWebView2Environment> environment;
    if (auto view2 = ComPtr(view).query<ICoreWebView2_2>(IID_ICoreWebView2_2))
      view2->get_Environment(environment.put());
    return environment;
  }

  // Launching a program may take a while: off the loop thread.
  void open_in_background(std::string address) {
    m_pool.post([this, address = std::move(address)] {
      if (Status opened = open_url(address); !opened)
        std::fprintf(stderr, "could not open a link in the browser: %s\n", opened.error().c_str());
    });
  }

  // A view whose browser process ended may no longer say: the address it showed last.
  static std::string source_of(const NativeWindow& native) {
    std::string source = native.view ? current_source(native.view.get()) : std::string();
    return source.empty() ? native.source : source;
  }

  NativeWindow* find(const std::string& label) {
    auto found = m_windows.find(label);
    return found == m_windows.end() ? nullptr : found->second.get();
  }

  // The window, while it still holds the view of `generation`.
  NativeWindow* find(const std::string& label, unsigned generation) {
    NativeWindow* native = find(label);
    return native && native->generation == generation ? native : nullptr;
  }

  void resize(NativeWindow& native) {
    RECT client;
    GetClientRect(native.window, &client);
    RECT page = native.watch ? native.watch->layout(client) : client;
    if (native.controller) native.controller->put_Bounds(page);
  }

  // The view is shown or hidden by the one rule over the window's minimising and the watch's
  // message; the engine is told only of a change. Minimised is read from the window: the watch's
  // own layout sends WM_SIZE with SIZE_RESTORED whatever the window is.
  void show_view(NativeWindow& native) {
    if (!native.controller) return;
    const bool visible = view_visible(native.watch ? native.watch->showing() : WatchDisplay{},
                                      IsIconic(native.window) != FALSE);
    if (visible != native.view_shown && SUCCEEDED(native.controller->put_IsVisible(visible)))
      native.view_shown = visible;
  }

  // The message or the question over the page keeps the keys while it stands; else the page.
  static void give_keys(NativeWindow& native) {
    if (native.watch && native.watch->take_focus()) return;
    if (native.controller)
      native.controller->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
  }

  void bring_forward() {
    if (auto label = window_to_bring_forward(m_registry.labels())) {
      if (NativeWindow* native = find(*label)) {
        if (IsIconic(native->window)) ShowWindow(native->window, SW_RESTORE);
        SetForegroundWindow(native->window);
      }
    }
  }

  void close_step(NativeWindow& native, CloseStep step) {
    carry_out_close_step(step, native.window, native.view.get());
  }

  // The exit decision: the process goes on while any window is left.
  void on_destroyed(const std::string& label) {
    WindowGone how = WindowGone::Closed;
    auto found = m_windows.find(label);
    if (found != m_windows.end()) {
      NativeWindow& native = *found->second;
      if (native.not_made) how = WindowGone::NotMade;
      native.slot->view = nullptr;
      if (native.controller) native.controller->Close();
      m_windows.erase(found);
    }
    end_if_last(m_registry.remove(label), how);
  }

  LRESULT on_message(NativeWindow& native, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
      case WM_SIZE:
        resize(native);
        show_view(native);
        return 0;
      case WM_MOVE:
        // The engine places its popups and its accessibility boxes from where it last heard the
        // window was.
        if (native.controller) native.controller->NotifyParentWindowPositionChanged();
        break;
      case WM_GETMINMAXINFO:
        // Covering the monitor, the window is as large as the monitor, whatever the record says.
        if (!native.fullscreen || !native.fullscreen->is_fullscreen())
          apply_size_limits(native.window, native.config, *reinterpret_cast<MINMAXINFO*>(lparam));
        return 0;
      case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(native.window, &client);
        const auto dc = reinterpret_cast<HDC>(wparam);
        if (native.watch && native.watch->paint_background(dc, client)) return 1;
        if (native.background) {
          FillRect(dc, &client, native.background);
          return 1;
        }
        break;
      }
      case WM_CTLCOLORSTATIC:
      case WM_CTLCOLORBTN:
        if (native.watch)
          if (HBRUSH brush = native.watch->colour(reinterpret_cast<HDC>(wparam),
                                                  reinterpret_cast<HWND>(lparam)))
            return reinterpret_cast<LRESULT>(brush);
        break;
      case WM_DPICHANGED: {
        // The watch's font first: the move's WM_SIZE lays its children out at the new scale.
        if (native.watch) native.watch->on_dpi_changed(HIWORD(wparam));
        if (native.fullscreen && native.fullscreen->is_fullscreen()) {
          native.fullscreen->cover_monitor_again();
          return 0;
        }
        const RECT* suggested = reinterpret_cast<const RECT*>(lparam);
        SetWindowPos(native.window, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
      }
      case WM_DISPLAYCHANGE:
        if (native.fullscreen) native.fullscreen->cover_monitor_again();
        break;
      case WM_SETTINGCHANGE:
        // The player switched between light and dark: a window without a theme follows.
        if (!native.config.theme && is_colour_setting_change(lparam))
          apply_title_bar_theme(native.window, native.config, system_apps_dark());
        break;
      case WM_COMMAND:
        if (native.watch && native.watch->on_command(LOWORD(wparam))) return 0;
        break;
      case WM_CLOSE:
        // The title bar, Alt+F4 and window_close: the page ends first, as a browser tab's does.
        close_step(native, native.closing.requested(native.view.get() != nullptr));
        return 0;
      case kDestroyClosedWindow:
        DestroyWindow(native.window);  // ends `native`
        return 0;
      case WM_TIMER:
        if (wparam == kPageEndWaitTimer) {
          close_step(native, native.closing.wait_over());
          return 0;
        }
        if (native.watch && native.watch->on_timer(wparam)) return 0;
        break;
      case kAskWhereToSave:
        ask_question(native);  // may end `native`
        return 0;
      case DM_GETDEFID: {
        // Enter presses the focused button of the message or the question, as in a dialog.
        HWND focus = GetFocus();
        if (focus && GetParent(focus) == native.window)
          return MAKELRESULT(GetDlgCtrlID(focus), DC_HASDEFID);
        return 0;
      }
      case WM_SETFOCUS:
        give_keys(native);
        return 0;
      case WM_DESTROY: {
        const std::string label = native.config.label;
        SetWindowLongPtrW(native.window, GWLP_USERDATA, 0);
        on_destroyed(label);  // ends `native`
        return 0;
      }
    }
    return DefWindowProcW(native.window, message, wparam, lparam);
  }

  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
      auto* native = static_cast<NativeWindow*>(create->lpCreateParams);
      native->window = window;
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(native));
    }
    auto* native = reinterpret_cast<NativeWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!native) return DefWindowProcW(window, message, wparam, lparam);
    // Nothing thrown crosses back into the system's code: the loop ends with it instead.
    return run_holding_failure<LRESULT>(
        [&] { return native->shell->on_message(*native, message, wparam, lparam); }, 0);
  }

  const AppContext& m_context;
  WorkerPool& m_pool;
  WindowRegistry m_registry;
  Bridge m_bridge;
  std::map<std::string, std::unique_ptr<NativeWindow>> m_windows;
  bool m_runtime_checked = false;
  RunStatus m_run;
};

}  // namespace

}  // namespace vellmoor::win32

namespace vellmoor {

Result<std::unique_ptr<Shell>> build_shell(const AppContext& context, WorkerPool& pool) {
  win32::set_dpi_awareness();
  win32::set_app_user_model_id();
  return std::unique_ptr<Shell>(std::make_unique<win32::Win32Shell>(context, pool));
}

}  // namespace vellmoor
