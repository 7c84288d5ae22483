// What the host needs of the platform's web-view shell: build the application from the context,
// then run its event loop until the last window is gone.
#pragma once

#include <memory>

#include "base/result.h"
#include "config/app_context.h"

namespace vellmoor {

class WorkerPool;

class Shell {
 public:
  virtual ~Shell() = default;
  // Runs the event loop on the calling thread. On the ready event the configured windows are
  // made; the loop ends when the last window is destroyed. Returns the process's exit status.
  virtual int run() = 0;
};

// Opens the display and prepares the asset scheme and the bridge. The error is the shell's
// description of what failed.
Result<std::unique_ptr<Shell>> build_shell(const AppContext& context, WorkerPool& pool);

}  // namespace vellmoor
