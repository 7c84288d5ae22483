// The GTK web-view shell: the application and its event loop, the windows by label, and the
// exit decision when the last one is gone.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib-unix.h>
#include <gtk/gtk.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>

#include "base/url_origin.h"
#include "base/worker_pool.h"
#include "bridge/bridge.h"
#include "bridge/host_actions.h"
#include "bridge/page_scripts.h"
#include "bridge/relayed_message.h"
#include "config/package_info.h"
#include "platform/gtk/accessibility.h"
#include "platform/gtk/accessible_tree_join.h"
#include "platform/gtk/display_failure.h"
#include "platform/gtk/fullscreen.h"
#include "platform/gtk/native_window.h"
#include "platform/gtk/page_guard.h"
#include "platform/gtk/runtime_check.h"
#include "platform/gtk/status_voice.h"
#include "platform/gtk/web_context.h"
#include "platform/gtk/web_process_watch.h"
#include "platform/gtk/web_view.h"
#include "platform/gtk/window_closing.h"
#include "platform/gtk/workarounds.h"
#include "platform/main_thread.h"
#include "platform/shell.h"
#include "policy/navigation_policy.h"
#include "windows/run_exit.h"
#include "windows/status_announcement.h"
#include "windows/window_activation.h"
#include "windows/window_claim.h"
#include "windows/window_registry.h"

namespace vellmoor::gtk {

namespace {

GdkPixbuf* decode_icon(const std::optional<std::string>& png) {
  if (!png) return nullptr;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
  if (!loader) return nullptr;
  GdkPixbuf* icon = nullptr;
  if (gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(png->data()), png->size(),
                              nullptr) &&
      gdk_pixbuf_loader_close(loader, nullptr)) {
    icon = gdk_pixbuf_loader_get_pixbuf(loader);
    if (icon) g_object_ref(icon);
  }
  g_object_unref(loader);
  return icon;  // a missing or broken icon leaves the windows without one
}

// A second start is the player asking for the launcher: the window is shown again if it was
// minimised, raised and given the focus.
void bring_forward(GtkWindow* window) {
  gtk_window_present(window);
}

// Answers go to the web view that asked, if it is still there when they come.
using ViewRef = std::shared_ptr<GWeakRef>;

ViewRef weak_view(WebKitWebView* view) {
  auto* ref = new GWeakRef;
  g_weak_ref_init(ref, view);
  return ViewRef(ref, [](GWeakRef* ref) {
    g_weak_ref_clear(ref);
    delete ref;
  });
}

class GtkShell final : public Shell, public HostActions {
 public:
  GtkShell(const AppContext& context, WorkerPool& pool)
      : m_context(context),
        m_icon(decode_icon(context.icon_png)),
        m_pool(pool),
        m_relay(relay_script()),
        m_bridge(context.run_key, m_registry, *this, pool, std::cerr) {
    workarounds::use_a_renderer_that_draws();
    init_web_contexts(*context.assets, pool);
    // One launcher per session: a second start hands over to the running one on the session
    // bus and ends (see register_once).
    m_app = gtk_application_new(std::string(package::kAppId).c_str(), G_APPLICATION_DEFAULT_FLAGS);
    g_signal_connect(m_app, "activate", G_CALLBACK(+[](GApplication*, gpointer self) {
                       static_cast<GtkShell*>(self)->on_activate();
                     }),
                     this);
  }

  int run() override {
    // The session may ask the launcher to end: close the windows the normal way, so the web
    // views write their storage, and end with status 0.
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
      g_unix_signal_add(
          signal,
          +[](gpointer self) -> gboolean {
            static_cast<GtkShell*>(self)->close_all();
            return G_SOURCE_CONTINUE;
          },
          this);
    if (Status registered = register_once(); !registered) {
      std::fprintf(stderr, "Failed to setup app: %s\n", registered.error().c_str());
      return 101;
    }
    // Read now: once run has handed over, the application is no longer registered.
    const bool remote = g_application_get_is_remote(G_APPLICATION(m_app));
    init_main_thread();
    g_application_run(G_APPLICATION(m_app), 0, nullptr);
    close_main_thread();
    if (remote)
      std::fprintf(stderr, "%s is already running: its window was brought forward\n",
                   std::string(package::kProductName).c_str());
    return m_run.status();
  }

 private:
  struct DestroyNote {
    GtkShell* shell;
    std::string label;
  };

  struct NativeWindow {
    GtkWindow* window;
    WebKitWebView* view;
  };

  // Without a session bus GLib starts the application on its own. A bus that refuses the name
  // (or a running launcher that does not answer) is no reason to fail: start on its own too.
  Status register_once() {
    GError* error = nullptr;
    if (g_application_register(G_APPLICATION(m_app), nullptr, &error)) return ok_status();
    std::fprintf(stderr, "could not hand over to a running launcher (%s); starting anyway\n",
                 error ? error->message : "no reason given");
    g_clear_error(&error);
    g_application_set_flags(G_APPLICATION(m_app), G_APPLICATION_NON_UNIQUE);
    if (g_application_register(G_APPLICATION(m_app), nullptr, &error)) return ok_status();
    std::string reason = error ? error->message : "the application could not be registered";
    g_clear_error(&error);
    return Error{reason};
  }

  // The first activation starts the launcher; each later one comes from a second start.
  void on_activate() {
    if (!m_started) {
      m_started = true;
      on_ready();
      return;
    }
    std::vector<std::string> open;
    for (const auto& [label, native] : m_windows) open.push_back(label);
    if (auto label = window_to_bring_forward(open)) bring_forward(m_windows.at(*label).window);
  }

  void on_ready() {
    // Until the last window is destroyed the application stays, whatever GTK thinks of it.
    g_application_hold(G_APPLICATION(m_app));
    for (const WindowConfig& config : m_context.windows) {
      if (!config.create) continue;
      if (Status made = create_configured(config); !made) {
        std::fprintf(stderr, "Failed to setup app: %s\n", made.error().c_str());
        fail(101);
        return;
      }
    }
  }

  Status create_configured(const WindowConfig& config) {
    auto url = claim_window(m_registry, config);
    if (!url) return Error{url.error()};
    return open_window(config, *url);
  }

  // Makes the native window and its web view for a registered label; main thread only.
  Status open_window(const WindowConfig& config, const std::string& url) {
    if (!m_runtime_checked) {
      if (Status runtime = check_web_runtime(); !runtime) {
        end_if_last(m_registry.remove(config.label), WindowGone::NotMade);
        return runtime;
      }
      m_runtime_checked = true;
    }
    PageWiring wiring;
    wiring.scripts = bridge_script(m_context.run_key, config.label) + "\n" +
                     std::string(link_interception_script());
    wiring.world_scripts = m_relay;
    wiring.world_name = kHostWorldName;
    wiring.channel_name = kBridgeHandlerName;
    wiring.on_message = [this, label = config.label](WebKitWebView* view, std::string message) {
      on_bridge_message(view, label, message);
    };
    WebKitWebView* view = make_web_view(config, url_origin(url), wiring);
    name_after_page(view, config.title);
    guard_web_view(view, window_kind(config.label), [this](std::string address) {
      // Launching a program may take a while: off the main thread, like open_external.
      m_pool.post([this, address = std::move(address)] {
        if (Status opened = open_url(address); !opened)
          std::fprintf(stderr, "could not open a link in the browser: %s\n",
                       opened.error().c_str());
      });
    });
    GtkWidget* content = watch_web_process(view, config.label, url);
    if (announces_status_lines(window_kind(config.label)))
      content = announce_status_lines(view, content);
    // The launcher page places its own focus; the website's pages are left as they are.
    if (window_kind(config.label) == WindowKind::Main) focus_again_when_tree_joins(view);
    GtkWindow* window = make_native_window(config, content, m_icon);
    wire_fullscreen(window, view, config);
    close_through_page(window, view, config.label);
    gtk_application_add_window(m_app, window);
    m_windows[config.label] = NativeWindow{window, view};
    g_signal_connect_data(
        window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
          auto* note = static_cast<DestroyNote*>(data);
          note->shell->on_destroyed(note->label);
        }),
        new DestroyNote{this, config.label},
        [](gpointer data, GClosure*) { delete static_cast<DestroyNote*>(data); }, GConnectFlags(0));
    webkit_web_view_load_uri(view, url.c_str());
    show_native_window(window, config);
    return ok_status();
  }

  // A call is judged by the document that sent it: the relay, which the page cannot reach,
  // names it in the message, and the label is that of the window whose relay posted it. What
  // the view shows when the message arrives plays no part. A call answered on the main thread
  // (app_version, and every refusal) is answered at once; a worker's answer goes to the main
  // thread first.
  void on_bridge_message(WebKitWebView* view, const std::string& label, const std::string& text) {
    m_bridge.handle_relayed(
        read_relayed_message(text), label,
        [view = weak_view(view)](const Continuation& continuation, Result<nlohmann::json> answer) {
          auto deliver = [view, script = answer_script(continuation, answer)] {
            auto* alive = static_cast<WebKitWebView*>(g_weak_ref_get(view.get()));
            if (!alive) return;
            run_page_script(alive, script);
            g_object_unref(alive);
          };
          if (on_main_thread()) {
            deliver();
          } else {
            run_on_main(std::move(deliver));
          }
        });
  }

  // HostActions: called from worker threads; the windows are touched on the main thread only.

  void create_window(const WindowConfig& config, std::string url) override {
    run_on_main([this, config, url = std::move(url)] {
      if (Status made = open_window(config, url); !made)
        std::fprintf(stderr, "window `%s` could not be made: %s\n", config.label.c_str(),
                     made.error().c_str());
    });
  }

  void focus_window(const std::string& label) override {
    (void)run_on_main_and_wait([this, &label] {
      if (auto found = m_windows.find(label); found != m_windows.end()) {
        // A window whose page ended comes forward with its page loading again, never blank.
        revive_ended_page(found->second.view);
        focus_native_window(found->second.window);
      }
    });
  }

  void close_window(const std::string& label) override {
    run_on_main([this, label] {
      if (auto found = m_windows.find(label); found != m_windows.end())
        gtk_window_close(found->second.window);
    });
  }

  Status open_url(const std::string& url) override {
    // The core let through no NUL, so the C string is the whole text that was checked.
    GError* error = nullptr;
    if (g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) return ok_status();
    std::string text = error ? error->message : "the system could not open the address";
    g_clear_error(&error);
    return Error{text};
  }

  // The exit decision: the process goes on while any window is left.
  void on_destroyed(const std::string& label) {
    m_windows.erase(label);
    end_if_last(m_registry.remove(label), WindowGone::Closed);
  }

  // The loop ends once no window is left, also when the last one to go could not be made.
  void end_if_last(WindowRegistry::Removal removal, WindowGone how) {
    if (m_run.ends_after(removal, how)) {
      g_application_release(G_APPLICATION(m_app));
      g_application_quit(G_APPLICATION(m_app));
    }
  }

  void close_all() {
    std::vector<GtkWindow*> windows;
    for (auto& [label, native] : m_windows) windows.push_back(native.window);
    for (GtkWindow* window : windows) gtk_widget_destroy(GTK_WIDGET(window));
  }

  void fail(int status) {
    m_run.fail(status);
    g_application_quit(G_APPLICATION(m_app));
  }

  const AppContext& m_context;
  GdkPixbuf* m_icon;
  WorkerPool& m_pool;
  const std::string m_relay;
  GtkApplication* m_app = nullptr;
  WindowRegistry m_registry;
  Bridge m_bridge;
  std::map<std::string, NativeWindow> m_windows;
  bool m_runtime_checked = false;
  bool m_started = false;
  RunStatus m_run;
};

}  // namespace

}  // namespace vellmoor::gtk

namespace vellmoor {

Result<std::unique_ptr<Shell>> build_shell(const AppContext& context, WorkerPool& pool) {
  // Desktops match a window to its desktop entry and icon by its class, which is the
  // application id everywhere.
  const std::string app_id(package::kAppId);
  g_set_prgname(app_id.c_str());
  if (!gtk_init_check(nullptr, nullptr)) {
    const auto env = [](const char* name) -> std::optional<std::string> {
      const char* value = g_getenv(name);
      return value ? std::optional<std::string>(value) : std::nullopt;
    };
    return Error{display_failure_text(
        {env("WAYLAND_DISPLAY"), env("DISPLAY"), env("XDG_RUNTIME_DIR"), env("GDK_BACKEND")})};
  }
  gdk_set_program_class(app_id.c_str());  // initialising GTK sets a capitalised one
  return std::unique_ptr<Shell>(std::make_unique<gtk::GtkShell>(context, pool));
}

}  // namespace vellmoor
