// The host commands that the bridge runs, as a table: name, where the work runs, and the
// reading of its arguments, which gives back the work itself.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/result.h"
#include "bridge/host_actions.h"
#include "windows/window_registry.h"

namespace vellmoor {

enum class RunsOn { CallingThread, WorkerPool };

struct CommandEnv {
  WindowRegistry& registry;
  HostActions& host;
};

// The work of one admitted call, its arguments already read. It answers with a JSON value or
// an error text.
using CommandWork = std::function<Result<nlohmann::json>()>;

struct HostCommand {
  std::string_view name;
  RunsOn runs_on;
  // Runs on the event loop thread; fails with the "invalid args" texts.
  Result<CommandWork> (*prepare)(const nlohmann::json& args, const std::string& caller_label,
                                 CommandEnv env);
};

// app_version, window_list, window_create, window_focus, window_close, open_external.
std::span<const HostCommand> host_commands();

const HostCommand* find_host_command(std::string_view name);

}  // namespace vellmoor
