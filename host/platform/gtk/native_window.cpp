#include "platform/gtk/native_window.h"

#include <cmath>

#include "windows/centering.h"

namespace vellmoor::gtk {

namespace {

// The monitor that holds the screen point (0, 0).
GdkMonitor* primary_monitor(GtkWindow* window) {
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window));
  if (GdkMonitor* monitor = gdk_display_get_monitor_at_point(display, 0, 0)) return monitor;
  return gdk_display_get_primary_monitor(display);
}

// The frame the window manager draws around the content: measured on a mapped window, and
// remembered so that later windows can be placed right before they are mapped.
FrameSize g_frame;

bool same_frame(const FrameSize& a, const FrameSize& b) {
  return a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom;
}

FrameSize measure_frame(GtkWindow* window) {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
  if (!gdk) return g_frame;
  GdkRectangle outer;
  gdk_window_get_frame_extents(gdk, &outer);
  int x = 0, y = 0;
  gdk_window_get_origin(gdk, &x, &y);
  const int scale = gdk_window_get_scale_factor(gdk);
  FrameSize frame;
  frame.left = std::max(0, x - outer.x) * scale;
  frame.top = std::max(0, y - outer.y) * scale;
  frame.right = std::max(0, outer.x + outer.width - x - gdk_window_get_width(gdk)) * scale;
  frame.bottom = std::max(0, outer.y + outer.height - y - gdk_window_get_height(gdk)) * scale;
  return frame;
}

void move_to_centre(GtkWindow* window, const WindowConfig& config) {
  GdkMonitor* monitor = primary_monitor(window);
  if (!monitor) return;
  GdkRectangle work;
  gdk_monitor_get_workarea(monitor, &work);
  const int scale = gdk_monitor_get_scale_factor(monitor);
  // GDK speaks logical pixels; the arithmetic runs in physical ones, as the system sees them.
  const CenteredPosition position = centered_position(centering_input(
      config, scale, g_frame,
      PhysicalRect{work.x * scale, work.y * scale, work.width * scale, work.height * scale}));
  // GTK places the frame's corner, as the arithmetic does.
  gtk_window_move(window, static_cast<int>(std::lround(position.logical_x)),
                  static_cast<int>(std::lround(position.logical_y)));
}

void cover_monitor(GtkWindow* window) {
  GdkMonitor* monitor = primary_monitor(window);
  if (!monitor) return;
  GdkRectangle area;
  gdk_monitor_get_geometry(monitor, &area);
  // Asks the window manager for fullscreen; placing and sizing the window over the monitor
  // makes it cover the screen even where no window manager honours that request.
  gtk_window_move(window, area.x, area.y);
  gtk_window_resize(window, area.width, area.height);
  gtk_window_fullscreen(window);
}

void apply_functions(GtkWindow* window, const WindowConfig& config) {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
  if (!gdk || (config.maximizable && config.minimizable)) return;
  int functions = GDK_FUNC_ALL;
  if (!config.maximizable) functions |= GDK_FUNC_MAXIMIZE;  // with ALL, set bits are removed
  if (!config.minimizable) functions |= GDK_FUNC_MINIMIZE;
  gdk_window_set_functions(gdk, static_cast<GdkWMFunction>(functions));
}

}  // namespace

GtkWindow* make_native_window(const WindowConfig& config, GtkWidget* content, GdkPixbuf* icon) {
  GtkWindow* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window, config.title.c_str());
  gtk_window_set_default_size(window, clamp_to_pixels(config.width),
                              clamp_to_pixels(config.height));
  // The smallest size is the content's: the web view may not shrink below it.
  gtk_widget_set_size_request(content, config.min_width ? clamp_to_pixels(*config.min_width) : -1,
                              config.min_height ? clamp_to_pixels(*config.min_height) : -1);
  if (config.max_width || config.max_height) {
    GdkGeometry hints{};
    hints.max_width = config.max_width ? clamp_to_pixels(*config.max_width) : G_MAXSHORT;
    hints.max_height = config.max_height ? clamp_to_pixels(*config.max_height) : G_MAXSHORT;
    gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MAX_SIZE);
  }
  gtk_window_set_resizable(window, config.resizable);
  gtk_window_set_deletable(window, config.closable);
  gtk_window_set_decorated(window, config.decorations);
  gtk_window_set_focus_on_map(window, config.focus);
  gtk_window_set_accept_focus(window, config.focusable);
  gtk_window_set_keep_above(window, config.always_on_top);
  gtk_window_set_keep_below(window, config.always_on_bottom);
  gtk_window_set_skip_taskbar_hint(window, config.skip_taskbar);
  if (config.visible_on_all_workspaces) gtk_window_stick(window);
  if (config.transparent) {
    GdkScreen* screen = gtk_widget_get_screen(GTK_WIDGET(window));
    if (GdkVisual* rgba = gdk_screen_get_rgba_visual(screen))
      gtk_widget_set_visual(GTK_WIDGET(window), rgba);
    gtk_widget_set_app_paintable(GTK_WIDGET(window), TRUE);
  }
  if (icon) gtk_window_set_icon(window, icon);
  if (config.x && config.y)
    gtk_window_move(window, clamp_to_pixels(*config.x), clamp_to_pixels(*config.y));
  gtk_container_add(GTK_CONTAINER(window), content);
  return window;
}

void show_native_window(GtkWindow* window, const WindowConfig& config) {
  if (config.center && !config.fullscreen) {
    move_to_centre(window, config);
    // Once mapped, the real frame is known; place the window again if it differs.
    auto* remembered = new WindowConfig(config);
    g_signal_connect_data(
        window, "map-event",
        G_CALLBACK(+[](GtkWidget* widget, GdkEvent*, gpointer data) -> gboolean {
          FrameSize frame = measure_frame(GTK_WINDOW(widget));
          if (!same_frame(frame, g_frame)) {
            g_frame = frame;
            move_to_centre(GTK_WINDOW(widget), *static_cast<WindowConfig*>(data));
          }
          return FALSE;
        }),
        remembered, [](gpointer data, GClosure*) { delete static_cast<WindowConfig*>(data); },
        GConnectFlags(0));
  }
  if (config.maximized) gtk_window_maximize(window);
  if (config.fullscreen) cover_monitor(window);
  gtk_widget_realize(GTK_WIDGET(window));
  apply_functions(window, config);
  if (config.visible) gtk_widget_show_all(GTK_WIDGET(window));
}

void focus_native_window(GtkWindow* window) {
  GtkWidget* widget = GTK_WIDGET(window);
  if (!gtk_widget_get_visible(widget)) return;
  GdkWindow* gdk = gtk_widget_get_window(widget);
  if (!gdk || (gdk_window_get_state(gdk) & GDK_WINDOW_STATE_ICONIFIED)) return;
  if (gtk_window_is_active(window)) return;
  gtk_window_present_with_time(window, GDK_CURRENT_TIME);
}

}  // namespace vellmoor::gtk
