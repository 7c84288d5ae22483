/*
 * Maps six command names to functions that split a call into two stages. find_host_command picks
 * the table entry, its prepare function reads the arguments and fails at once on bad ones, and the
 * returned closure later does the registry and platform work. Each closure that uses CommandEnv
 * copies its two references, not the objects, so the registry and the host must outlive the work.
 */
#include "bridge/commands.h"

#include <algorithm>

#include "bridge/command_args.h"
#include "config/package_info.h"
#include "config/window_config.h"
#include "policy/external_url.h"
#include "windows/window_claim.h"
#include "windows/window_label.h"

namespace vellmoor {

namespace {

using nlohmann::json;

Result<CommandWork> app_version(const json&, const std::string&, CommandEnv) {
  return CommandWork([] { return Result<json>(json(package::kVersion)); });
}

// The labels are read when the work runs, so a window registered after preparation is still
// listed.
Result<CommandWork> window_list(const json&, const std::string&, CommandEnv env) {
  return CommandWork([env] { return Result<json>(json(env.registry.labels())); });
}

// Checks in this order, the first failure ending the call: the options, the label's
// characters, the URL, then the label's being free together with its registration.
Result<CommandWork> window_create(const json& args, const std::string&, CommandEnv env) {
  CommandArgs reader("window_create", args);
  auto options = reader.required_object("options");
  if (!options) return Error{options.error()};
  auto config = read_window_config(*options);
  if (!config) return reader.invalid("options", config.error());

  return CommandWork([env, config = std::move(*config)]() -> Result<json> {
    if (auto label = check_window_label(config.label); !label) return Error{label.error()};
    // Success leaves the label registered before any window exists. Nothing may return between
    // here and create_window, which hands the platform the duty of removing the label again.
    auto url = claim_window(env.registry, config);
    if (!url) return Error{url.error()};
    env.host.create_window(config, std::move(*url));
    return json(nullptr);
  });
}

// window_focus and window_close: an absent, null or empty label names the caller's window.
template <void (HostActions::*Act)(const std::string&)>
Result<CommandWork> act_on_window(std::string_view command, const json& args,
                                  const std::string& caller_label, CommandEnv env) {
  auto label = CommandArgs(command, args).optional_string("label");
  if (!label) return Error{label.error()};
  std::string target = label->value_or("");
  if (target.empty()) target = caller_label;
  // The target is copied because caller_label is a reference that need not last until a worker
  // runs this.
  return CommandWork([env, target]() -> Result<json> {
    // The window may still go away after this check. HostActions then ignores the label, and the
    // call answers null as if it had acted.
    if (!env.registry.contains(target)) return Error{"window not found"};
    (env.host.*Act)(target);
    return json(nullptr);
  });
}

Result<CommandWork> window_focus(const json& args, const std::string& caller, CommandEnv env) {
  return act_on_window<&HostActions::focus_window>("window_focus", args, caller, env);
}

Result<CommandWork> window_close(const json& args, const std::string& caller, CommandEnv env) {
  return act_on_window<&HostActions::close_window>("window_close", args, caller, env);
}

Result<CommandWork> open_external(const json& args, const std::string&, CommandEnv env) {
  auto url = CommandArgs("open_external", args).required_string("url");
  if (!url) return Error{url.error()};
  // A refused URL fails the work, not the preparation. The check must come before open_url, which
  // relies on it for a URL without NUL.
  return CommandWork([env, url = std::move(*url)]() -> Result<json> {
    if (auto allowed = check_external_url(url); !allowed) return Error{allowed.error()};
    if (auto opened = env.host.open_url(url); !opened) return Error{opened.error()};
    return json(nullptr);
  });
}

constexpr HostCommand kCommands[] = {
    {"app_version", RunsOn::CallingThread, app_version},
    {"window_list", RunsOn::WorkerPool, window_list},
    {"window_create", RunsOn::WorkerPool, window_create},
    {"window_focus", RunsOn::WorkerPool, window_focus},
    {"window_close", RunsOn::WorkerPool, window_close},
    {"open_external", RunsOn::WorkerPool, open_external},
};

}  // namespace

std::span<const HostCommand> host_commands() {
  return kCommands;
}

// Names match exactly, case included. The result points into the static table, so it stays valid
// and is not to be freed; an unknown name gives null.
const HostCommand* find_host_command(std::string_view name) {
  auto found = std::find_if(std::begin(kCommands), std::end(kCommands),
                            [name](const HostCommand& command) { return command.name == name; });
  return found == std::end(kCommands) ? nullptr : found;
}

}  // namespace vellmoor
