// The test's commands, carried out on the loop thread. Each is answered once it is carried out
// (its event's handlers returned and any deferral taken in them completed): with
// {"event":"done","id":...} and the command's result, or {"event":"error","id":...,"text":...}.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace stand_in {

class WebView;

void run_command(const nlohmann::json& command);

class Reply {
 public:
  explicit Reply(nlohmann::json id) : m_id(std::move(id)) {}
  void done(nlohmann::json result = nlohmann::json::object()) const;
  void error(const std::string& text) const;

 private:
  nlohmann::json m_id;
};

// The view a command names, alive; nullptr after replying with the error.
WebView* commanded_view(const nlohmann::json& command, const Reply& reply);

// The commands, by the file that carries them out.
void command_message(const nlohmann::json& command, Reply reply);
void command_new_window(const nlohmann::json& command, Reply reply);
void command_navigate(const nlohmann::json& command, Reply reply);
void command_request(const nlohmann::json& command, Reply reply);
void command_download(const nlohmann::json& command, Reply reply);
void command_permission(const nlohmann::json& command, Reply reply);
void command_context_menu(const nlohmann::json& command, Reply reply);
void command_fullscreen(const nlohmann::json& command, Reply reply);
void command_keep_player(const nlohmann::json& command, Reply reply);
void command_process_failed(const nlohmann::json& command, Reply reply);
void command_responsive(const nlohmann::json& command, Reply reply);
void command_state(const nlohmann::json& command, Reply reply);
void command_windows(const nlohmann::json& command, Reply reply);

}  // namespace stand_in
