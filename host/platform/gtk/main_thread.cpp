#include "platform/gtk/main_thread.h"

#include <glib.h>

#include <future>

namespace vellmoor::gtk {

namespace {
using Work = std::function<void()>;

gboolean run_once(gpointer data) {
  (*static_cast<Work*>(data))();
  return G_SOURCE_REMOVE;
}

void drop(gpointer data) {
  delete static_cast<Work*>(data);
}
}  // namespace

bool on_main_thread() {
  return g_main_context_is_owner(g_main_context_default());
}

void run_on_main(Work work) {
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(source, run_once, new Work(std::move(work)), drop);
  g_source_attach(source, g_main_context_default());
  g_source_unref(source);
}

void run_on_main_and_wait(Work work) {
  if (on_main_thread()) {
    work();
    return;
  }
  std::promise<void> done;
  run_on_main([&] {
    work();
    done.set_value();
  });
  done.get_future().wait();
}

}  // namespace vellmoor::gtk
