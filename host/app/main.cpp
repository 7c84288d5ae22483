// The launcher's process: the start sequence, then the event loop until the last window closes.
#include <cstdlib>
#include <memory>

#include "assets/packed_assets.h"
#include "base/large_stack_thread.h"
#include "base/run_key.h"
#include "base/worker_pool.h"
#include "config/app_context.h"
#include "config/package_info.h"
#include "platform/failure_report.h"
#include "platform/shell.h"

namespace vellmoor {
namespace {

constexpr int kStartFailed = 101;
constexpr std::size_t kContextStack = 8 * 1024 * 1024;

[[noreturn]] void fail(const std::string& text) {
  report_failure(text);
  std::exit(kStartFailed);
}

struct ContextBuild {
  AppContext context;
  bool built = false;
};

void build_context(ContextBuild& build) {
  build.context.windows = {main_window_config()};
  build.context.assets = &packed_assets();
  build.context.icon_png = lookup_asset(packed_assets(), "/img/mark.png");
  build.built = true;
}

// The context is built on a thread of its own with a generous stack; the main thread waits.
void build_context_on_large_stack(ContextBuild& build) {
  Status ran = run_on_large_stack(kContextStack, [&build] { build_context(build); });
  if (!ran) fail("unable to create thread with 8MiB stack: " + ran.error());
  if (!build.built) fail("failed to build the application context during its creation");
}

int run() {
  auto run_key = make_run_key();
  if (!run_key) fail(run_key.error());

  ContextBuild build;
  build.context.run_key = *run_key;
  build_context_on_large_stack(build);

  // The pool serves the whole run. Once the loop has ended it finishes the tasks it holds, whose
  // hand-offs to the loop are refused, and its threads end, all before the shell they call on.
  auto pool = std::make_unique<WorkerPool>();
  auto shell = build_shell(build.context, *pool);
  if (!shell)
    fail("error while running the " + std::string(package::kProductName) + ": " + shell.error());
  const int status = (*shell)->run();
  pool.reset();
  return status;
}

}  // namespace
}  // namespace vellmoor

// Arguments are ignored: nothing on the command line changes the launcher.
int main() {
  std::exit(vellmoor::run());
}
