/*
 * Chooses WebKit's renderer by probing for a GPU render node, and keeps chosen views alive by an
 * extra reference.
 */
#include "platform/gtk/workarounds.h"

#include <glib.h>

namespace vellmoor::gtk::workarounds {

namespace {
bool has_render_node() {
  GDir* dri = g_dir_open("/dev/dri", 0, nullptr);
  if (!dri) return false;
  bool found = false;
  while (const gchar* name = g_dir_read_name(dri)) {
    if (g_str_has_prefix(name, "renderD")) {
      gchar* path = g_build_filename("/dev/dri", name, nullptr);
      found = g_file_test(path, G_FILE_TEST_EXISTS);
      g_free(path);
      if (found) break;
    }
  }
  g_dir_close(dri);
  return found;
}
}  // namespace

void use_a_renderer_that_draws() {
  // FALSE keeps a value the user has already set in the environment.
  if (!has_render_node()) g_setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", FALSE);
}

void keep_view_after_fullscreen(WebKitWebView* view) {
  constexpr const char* kKept = "vellmoor-kept-after-fullscreen";
  // The marker makes repeated calls harmless: each view gets one extra reference at most.
  if (g_object_get_data(G_OBJECT(view), kKept)) return;
  g_object_set_data(G_OBJECT(view), kKept, view);
  g_object_ref(view);
}

}  // namespace vellmoor::gtk::workarounds
