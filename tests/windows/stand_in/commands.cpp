/*
 * Runs a JSON command by looking up its name in a table of handlers and passing it on with a Reply
 * that carries the command's id. The handlers here set network outcomes, faults and held
 * completions; the table also names handlers for views and their events. A handler answers through
 * Reply as "done" or "error", and JSON exceptions from missing or mistyped fields become an error
 * reply in run_command.
 */
#include "commands.h"

#include <map>

#include "connection.h"
#include "enum_names.h"
#include "faults.h"
#include "network.h"
#include "web_view.h"

namespace stand_in {

namespace {

void command_network(const nlohmann::json& command, Reply reply) {
  NetworkOutcome outcome;
  const auto error = command.value("error", nlohmann::json());
  if (!error.is_null()) {
    outcome.error = web_error_status(error.get<std::string>());
    // An unknown name returns before set_network_outcome, so a rejected command changes nothing.
    if (!outcome.error) return reply.error("no such web error status: " + error.dump());
  }
  outcome.status = command.value("status", 200);
  outcome.hold = command.value("hold", false);
  set_network_outcome(command.at("prefix").get<std::string>(), outcome);
  reply.done();
}

void command_fail(const nlohmann::json& command, Reply reply) {
  const std::string where = command.value("where", "call");
  if (where != "call" && where != "completion")
    return reply.error("where is \"call\" or \"completion\", not " + where);
  // The code is read as long long because a failure written unsigned, such as 2147500037
  // (0x80004005), exceeds a signed 32-bit value; the cast keeps its low 32 bits.
  add_fault(command.at("method").get<std::string>(),
            static_cast<HRESULT>(command.at("hr").get<long long>()), command.value("count", 1),
            where == "call" ? FaultPoint::Call : FaultPoint::Completion);
  reply.done();
}

void command_hold(const nlohmann::json& command, Reply reply) {
  hold_completions(command.at("method").get<std::string>());
  reply.done();
}

void command_release(const nlohmann::json& command, Reply reply) {
  // Stays empty when the command has no "hr", which keeps "no result given" apart from an explicit
  // 0 (S_OK).
  std::optional<HRESULT> result;
  if (command.contains("hr")) result = static_cast<HRESULT>(command.at("hr").get<long long>());
  const int released = release_completions(command.at("method").get<std::string>(), result);
  reply.done({{"released", released}});
}

using Handler = void (*)(const nlohmann::json&, Reply);

const std::map<std::string, Handler>& handlers() {
  static const std::map<std::string, Handler> all = {
      {"message", command_message},
      {"new_window", command_new_window},
      {"navigate", command_navigate},
      {"request", command_request},
      {"download", command_download},
      {"permission", command_permission},
      {"context_menu", command_context_menu},
      {"fullscreen", command_fullscreen},
      {"keep_player", command_keep_player},
      {"process_failed", command_process_failed},
      {"responsive", command_responsive},
      {"network", command_network},
      {"fail", command_fail},
      {"hold", command_hold},
      {"release", command_release},
      {"state", command_state},
      {"windows", command_windows},
  };
  return all;
}

}  // namespace

void Reply::done(nlohmann::json result) const {
  // The id lets the answer be matched to its command: {"released": 2} for id 7 goes out with "id":
  // 7 added.
  result["id"] = m_id;
  report("done", std::move(result));
}

void Reply::error(const std::string& text) const {
  report("error", {{"id", m_id}, {"text", text}});
}

// On null the error reply has already been sent, so the caller should just return without
// answering again.
WebView* commanded_view(const nlohmann::json& command, const Reply& reply) {
  const int number = command.value("view", 0);
  WebView* view = find_view(number);
  if (!view) {
    reply.error("there is no view " + std::to_string(number));
    return nullptr;
  }
  if (!view->alive()) {
    reply.error("view " + std::to_string(number) + (view->closed() ? " is closed" : " is dead"));
    return nullptr;
  }
  return view;
}

void run_command(const nlohmann::json& command) {
  const Reply reply(command.value("id", nlohmann::json()));
  const std::string name = command.value("command", "");
  auto found = handlers().find(name);
  if (found == handlers().end()) return reply.error("no such command: " + name);
  // Catches only JSON exceptions, such as at() on a missing key; other exceptions pass through.
  try {
    found->second(command, reply);
  } catch (const nlohmann::json::exception& bad) {
    reply.error(std::string("the command's fields are wrong: ") + bad.what());
  }
}

}  // namespace stand_in
