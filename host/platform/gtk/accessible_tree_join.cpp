#include "platform/gtk/accessible_tree_join.h"

#include <gtk/gtk.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "bridge/page_scripts.h"
#include "platform/gtk/focus_listeners.h"
#include "platform/gtk/plug_id.h"

namespace vellmoor::gtk {

namespace {

constexpr guint kStepMs = 100;
constexpr int kSteps = 600;  // a minute, long past any start-up
constexpr int kCallTimeoutMs = 5000;
constexpr int kStepsBetweenTries = 10;
constexpr int kTries = 10;

// True when there was a focused control to focus again.
constexpr const char* kFocusAgain = R"((() => {
  const focused = document.activeElement;
  if (!document.hasFocus() || !focused || focused === document.body) return false;
  focused.blur();
  focused.focus({ preventScroll: true });
  return true;
})();)";

struct Join {
  GWeakRef view;
  AtkSocket* socket;
  GDBusConnection* bus = nullptr;
  GCancellable* cancellable = g_cancellable_new();  // ends what is still out when time is up
  std::string page_bus_name;                        // the web process's, on the accessibility bus
  int steps_left = kSteps;
  int waiting = 0;  // answers still out: their callbacks hold the Join
  bool done = false;
  // Once the tree has joined: the page's focus heard on the bus, and the tries left that may
  // focus something.
  bool joined = false;
  guint focus_heard_subscription = 0;
  bool heard = false;
  int tries_left = kTries;
  int steps_to_next_try = 0;

  Join(WebKitWebView* web_view, AtkSocket* atk_socket) : socket(atk_socket) {
    g_weak_ref_init(&view, web_view);
    g_object_ref(socket);
  }
  ~Join() {
    g_weak_ref_clear(&view);
    g_object_unref(socket);
    if (focus_heard_subscription)
      g_dbus_connection_signal_unsubscribe(bus, focus_heard_subscription);
    if (bus) g_object_unref(bus);
    g_object_unref(cancellable);
  }
  Join(const Join&) = delete;
  Join& operator=(const Join&) = delete;
};

void on_focused_again(GObject* source, GAsyncResult* result, gpointer data) {
  auto& join = *static_cast<Join*>(data);
  --join.waiting;
  JSCValue* value =
      webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
  if (!value) return;
  // Only a try that focused something counts: until the window has the focus there is none.
  if (jsc_value_is_boolean(value) && jsc_value_to_boolean(value)) --join.tries_left;
  g_object_unref(value);
}

void focus_again(Join& join) {
  join.steps_to_next_try = kStepsBetweenTries;
  auto* view = static_cast<WebKitWebView*>(g_weak_ref_get(&join.view));
  if (!view) return;
  static const std::string world(kHostWorldName);
  ++join.waiting;
  webkit_web_view_evaluate_javascript(view, kFocusAgain, -1, world.c_str(), nullptr,
                                      join.cancellable, on_focused_again, &join);
  g_object_unref(view);
}

void on_focus_heard(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                    GVariant* parameters, gpointer data) {
  if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(siiva{sv})"))) return;
  gint gained = 0;
  g_variant_get(parameters, "(&sii@va{sv})", nullptr, &gained, nullptr, nullptr, nullptr);
  if (gained) static_cast<Join*>(data)->heard = true;
}

void on_registered_events(GObject* source, GAsyncResult* result, gpointer data) {
  auto& join = *static_cast<Join*>(data);
  --join.waiting;
  GVariant* answer = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
  if (!answer) {  // no registry: the one try made at the join is all
    join.done = true;
    return;
  }
  GVariantIter* events = nullptr;
  g_variant_get(answer, "(a(ss))", &events);
  const char* event = nullptr;
  bool listening = false;
  while (g_variant_iter_loop(events, "(&s&s)", nullptr, &event))
    listening = listening || hears_focus_changes(event);
  g_variant_iter_free(events);
  g_variant_unref(answer);
  if (!listening) join.done = true;
}

// The tree has joined: the page's focused control is focused once more, and again while the
// bus carries nothing of the page's focus and someone listens for it. The engine sends a
// control's focus only once that control is known on the bus, which on a busy machine can come
// after the first try.
void on_joined(Join& join) {
  join.joined = true;
  join.focus_heard_subscription = g_dbus_connection_signal_subscribe(
      join.bus, join.page_bus_name.c_str(), "org.a11y.atspi.Event.Object", "StateChanged", nullptr,
      "focused", G_DBUS_SIGNAL_FLAGS_NONE, on_focus_heard, &join, nullptr);
  focus_again(join);
  ++join.waiting;
  g_dbus_connection_call(join.bus, "org.a11y.atspi.Registry", "/org/a11y/atspi/registry",
                         "org.a11y.atspi.Registry", "GetRegisteredEvents", nullptr,
                         G_VARIANT_TYPE("(a(ss))"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs,
                         join.cancellable, on_registered_events, &join);
}

void on_parent(GObject* source, GAsyncResult* result, gpointer data) {
  auto& join = *static_cast<Join*>(data);
  --join.waiting;
  GVariant* answer = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
  if (!answer) return;  // not there yet, or busy: asked again at the next step
  GVariant* parent = nullptr;
  g_variant_get(answer, "(v)", &parent);
  if (g_variant_is_of_type(parent, G_VARIANT_TYPE("(so)"))) {
    const char* name = nullptr;
    const char* path = nullptr;
    g_variant_get(parent, "(&s&o)", &name, &path);
    // Before the join the root answers with no parent: an empty name, or the null object.
    if (*name && std::string_view(path) != "/org/a11y/atspi/null") on_joined(join);
  }
  g_variant_unref(parent);
  g_variant_unref(answer);
}

void ask_parent(Join& join) {
  auto plug = read_plug_id(join.socket->embedded_plug_id ? join.socket->embedded_plug_id : "");
  if (!plug) {
    join.done = true;
    return;
  }
  join.page_bus_name = plug->bus_name;
  ++join.waiting;
  g_dbus_connection_call(join.bus, plug->bus_name.c_str(), plug->object_path.c_str(),
                         "org.freedesktop.DBus.Properties", "Get",
                         g_variant_new("(ss)", "org.a11y.atspi.Accessible", "Parent"),
                         G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs,
                         join.cancellable, on_parent, &join);
}

void on_connected(GObject*, GAsyncResult* result, gpointer data) {
  auto& join = *static_cast<Join*>(data);
  --join.waiting;
  join.bus = g_dbus_connection_new_for_address_finish(result, nullptr);
  if (!join.bus) join.done = true;
}

void connect_to(Join& join, const char* address) {
  ++join.waiting;
  g_dbus_connection_new_for_address(
      address,
      GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                           G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, join.cancellable, on_connected, &join);
}

void on_address(GObject* source, GAsyncResult* result, gpointer data) {
  auto& join = *static_cast<Join*>(data);
  --join.waiting;
  GVariant* answer = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, nullptr);
  g_object_unref(source);
  if (!answer) {
    join.done = true;
    return;
  }
  const char* address = nullptr;
  g_variant_get(answer, "(&s)", &address);
  connect_to(join, address);
  g_variant_unref(answer);
}

void on_session(GObject*, GAsyncResult* result, gpointer data) {
  auto& join = *static_cast<Join*>(data);
  --join.waiting;
  GDBusConnection* session = g_bus_get_finish(result, nullptr);
  if (!session) {
    join.done = true;
    return;
  }
  ++join.waiting;
  g_dbus_connection_call(session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress",
                         nullptr, G_VARIANT_TYPE("(s)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs,
                         join.cancellable, on_address, &join);
}

// The accessibility bus, found as the toolkit finds it: named in the environment, or given by
// the session bus.
void reach_bus(Join& join) {
  if (const char* address = std::getenv("AT_SPI_BUS_ADDRESS"); address && *address) {
    connect_to(join, address);
    return;
  }
  ++join.waiting;
  g_bus_get(G_BUS_TYPE_SESSION, join.cancellable, on_session, &join);
}

gboolean step(gpointer data) {
  auto& join = *static_cast<Join*>(data);
  if (--join.steps_left < 0) g_cancellable_cancel(join.cancellable);
  if (join.waiting > 0) return G_SOURCE_CONTINUE;
  auto* view = g_weak_ref_get(&join.view);
  if (view) g_object_unref(view);
  const auto end = [&join] {
    delete &join;
    return G_SOURCE_REMOVE;
  };
  if (join.done || join.heard || !view || join.steps_left < 0) return end();
  if (!join.joined) {
    if (atk_socket_is_occupied(join.socket)) ask_parent(join);
    return G_SOURCE_CONTINUE;
  }
  if (--join.steps_to_next_try > 0) return G_SOURCE_CONTINUE;
  if (join.tries_left <= 0) return end();
  focus_again(join);
  return G_SOURCE_CONTINUE;
}

}  // namespace

void focus_again_when_tree_joins(WebKitWebView* view) {
  AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(view));
  if (!ATK_IS_SOCKET(accessible)) return;
  // The bus first: without one (no screen reader stack at all) the watch ends at once.
  auto* join = new Join(view, ATK_SOCKET(accessible));
  reach_bus(*join);
  g_timeout_add(kStepMs, step, join);
}

}  // namespace vellmoor::gtk
