// The launcher's process: the start sequence, then the event loop until the last window closes.
#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "assets/packed_assets.h"
#include "base/run_key.h"
#include "base/worker_pool.h"
#include "config/app_context.h"
#include "config/package_info.h"
#include "platform/shell.h"

namespace vellmoor {
namespace {

constexpr int kStartFailed = 101;
constexpr std::size_t kContextStack = 8 * 1024 * 1024;

[[noreturn]] void fail(const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  std::exit(kStartFailed);
}

struct ContextBuild {
  AppContext context;
  bool built = false;
};

void* build_context(void* data) {
  auto* build = static_cast<ContextBuild*>(data);
  build->context.windows = {main_window_config()};
  build->context.assets = &packed_assets();
  build->context.icon_png = lookup_asset(packed_assets(), "/img/mark.png");
  build->built = true;
  return nullptr;
}

// The context is built on a thread of its own with a generous stack; the main thread waits.
void build_context_on_large_stack(ContextBuild& build) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, kContextStack);
  pthread_t thread;
  int error = pthread_create(&thread, &attributes, build_context, &build);
  pthread_attr_destroy(&attributes);
  if (error != 0)
    fail(std::string("unable to create thread with 8MiB stack: ") + std::strerror(error));
  pthread_join(thread, nullptr);
  if (!build.built) fail("failed to build the application context during its creation");
}

int run() {
  auto run_key = make_run_key();
  if (!run_key) fail(run_key.error());

  ContextBuild build;
  build.context.run_key = *run_key;
  build_context_on_large_stack(build);

  // Lives until the process ends; its threads are never joined.
  auto* pool = new WorkerPool();
  auto shell = build_shell(build.context, *pool);
  if (!shell)
    fail("error while running the " + std::string(package::kProductName) + ": " + shell.error());
  return (*shell)->run();
}

}  // namespace
}  // namespace vellmoor

// Arguments are ignored: nothing on the command line changes the launcher.
int main() {
  std::exit(vellmoor::run());
}
