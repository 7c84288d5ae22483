/*
 * Feeds the F11 key, GTK's window-state reports and the web view's enter and leave signals as
 * events into one state record per window. Each handler goes through step, where
 * on_fullscreen_event judges the event against that state and carry_out applies the action it
 * returns. A change made to the window comes back later as an event of its own through
 * on_window_state.
 */
#include "platform/gtk/fullscreen.h"

#include <string>

#include "bridge/page_scripts.h"
#include "platform/gtk/workarounds.h"
#include "windows/fullscreen_state.h"

namespace vellmoor::gtk {

namespace {

// The test comes first because exitFullscreen rejects its promise when the document has no
// fullscreen element.
constexpr const char* kEndPageFullscreen =
    "if (document.fullscreenElement) document.exitFullscreen();";

struct Fullscreen {
  GtkWindow* window;
  WebKitWebView* view;
  FullscreenState state;
};

// The GTK calls only ask the window manager for the change; whether it happened is learnt from the
// window-state-event.
void carry_out(Fullscreen& fullscreen, FullscreenAction action) {
  if (action.window == WindowChange::Enter) gtk_window_fullscreen(fullscreen.window);
  if (action.window == WindowChange::Leave) gtk_window_unfullscreen(fullscreen.window);
  if (action.end_page_fullscreen) {
    // In the host's own script world: a page cannot replace what it calls.
    static const std::string world(kHostWorldName);
    webkit_web_view_evaluate_javascript(fullscreen.view, kEndPageFullscreen, -1, world.c_str(),
                                        nullptr, nullptr, nullptr, nullptr);
  }
}

void step(gpointer data, FullscreenEvent event) {
  auto* fullscreen = static_cast<Fullscreen*>(data);
  carry_out(*fullscreen, on_fullscreen_event(fullscreen->state, event));
}

gboolean on_key(GtkWidget*, GdkEventKey* event, gpointer data) {
  constexpr auto kModifiers = GDK_SHIFT_MASK | GDK_CONTROL_MASK | GDK_MOD1_MASK | GDK_SUPER_MASK;
  // Caps Lock and Num Lock are not in the mask, so F11 still works with them on, while Shift+F11
  // goes on to the page.
  if (event->keyval != GDK_KEY_F11 || (event->state & kModifiers)) return FALSE;
  step(data, FullscreenEvent::ToggleKey);
  return TRUE;  // the page does not see the key, as in a browser
}

gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer data) {
  // The event also reports maximising, focus and other changes; without this test each of those
  // would count as entering or leaving fullscreen.
  if (event->changed_mask & GDK_WINDOW_STATE_FULLSCREEN)
    step(data, event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN
                   ? FullscreenEvent::WindowEntered
                   : FullscreenEvent::WindowLeft);
  return FALSE;
}

gboolean on_page_enters(WebKitWebView* view, gpointer data) {
  workarounds::keep_view_after_fullscreen(view);
  step(data, FullscreenEvent::PageEnters);
  return FALSE;  // the engine goes on into fullscreen
}

gboolean on_page_leaves(WebKitWebView*, gpointer data) {
  step(data, FullscreenEvent::PageLeaves);
  return TRUE;  // the window was put back above; the engine's own handler would always unfullscreen
}

}  // namespace

void wire_fullscreen(GtkWindow* window, WebKitWebView* view, const WindowConfig& config) {
  if (!fullscreen_key_toggles(window_kind(config.label))) return;
  auto* fullscreen = new Fullscreen{window, view, FullscreenState{}};
  // The state starts from the configuration because the shell wires the window before showing it,
  // when no state report has come yet.
  fullscreen->state.window = config.fullscreen;
  // The window owns the record and frees it with its own data; the four handlers below only borrow
  // the pointer.
  g_object_set_data_full(G_OBJECT(window), "vellmoor-fullscreen", fullscreen,
                         [](gpointer data) { delete static_cast<Fullscreen*>(data); });
  g_signal_connect(window, "key-press-event", G_CALLBACK(on_key), fullscreen);
  g_signal_connect(window, "window-state-event", G_CALLBACK(on_window_state), fullscreen);
  g_signal_connect(view, "enter-fullscreen", G_CALLBACK(on_page_enters), fullscreen);
  g_signal_connect(view, "leave-fullscreen", G_CALLBACK(on_page_leaves), fullscreen);
}

}  // namespace vellmoor::gtk
