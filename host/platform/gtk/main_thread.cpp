/*
 * Hands work from any thread to the GLib main loop through one LoopHandOff, whose wake-up callback
 * attaches an idle source that runs the queue. Until init_main_thread has run, posting is refused.
 */
#include "platform/main_thread.h"

#include <glib.h>

#include <atomic>

#include "base/loop_hand_off.h"

namespace vellmoor {

namespace {

// Made once and never destroyed: worker threads may still hand work over while the process ends.
std::atomic<LoopHandOff*> g_hand_off{nullptr};

gboolean run_queued(gpointer) {
  if (LoopHandOff* hand_off = g_hand_off.load()) hand_off->run_queued();
  // Each wake-up attaches a new source, so this one goes after a single run.
  return G_SOURCE_REMOVE;
}

}  // namespace

void init_main_thread() {
  if (g_hand_off.load()) return;
  g_hand_off = new LoopHandOff([] {
    GSource* source = g_idle_source_new();
    // Idle sources default to a lower priority, which would let busy event handling and redraws
    // hold the work back.
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(source, run_queued, nullptr, nullptr);
    g_source_attach(source, g_main_context_default());
    g_source_unref(source);
  });
}

void close_main_thread() {
  if (LoopHandOff* hand_off = g_hand_off.load()) hand_off->close();
}

bool on_main_thread() {
  return g_main_context_is_owner(g_main_context_default());
}

bool run_on_main(std::function<void()> work) {
  LoopHandOff* hand_off = g_hand_off.load();
  return hand_off && hand_off->post(std::move(work));
}

Status run_on_main_and_wait(std::function<void()> work) {
  // Waiting here would block the very loop that has to run the work.
  if (on_main_thread()) {
    work();
    return ok_status();
  }
  LoopHandOff* hand_off = g_hand_off.load();
  if (!hand_off) return Error{"the event loop has not started"};
  return hand_off->post_and_wait(std::move(work));
}

}  // namespace vellmoor
