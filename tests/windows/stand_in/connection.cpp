#include "connection.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>

#include "commands.h"
#include "loop.h"

namespace stand_in {

namespace {

struct Line {
  std::mutex mutex;
  SOCKET socket = INVALID_SOCKET;
  long long seq = 0;
};

Line& line() {
  static Line* const only = new Line;  // never destroyed: the host may report during exit
  return *only;
}

bool send_all(SOCKET socket, const std::string& text) {
  std::size_t sent = 0;
  while (sent < text.size()) {
    const int done = send(socket, text.data() + sent, static_cast<int>(text.size() - sent), 0);
    if (done <= 0) return false;
    sent += static_cast<std::size_t>(done);
  }
  return true;
}

void take_line(const std::string& text) {
  nlohmann::json command = nlohmann::json::parse(text, nullptr, false);
  if (!command.is_object()) {
    report("error", {{"id", nullptr}, {"text", "not a JSON object: " + text}});
    return;
  }
  post([command = std::move(command)] { run_command(command); });
}

DWORD WINAPI read_commands(void* raw) {
  const SOCKET socket = reinterpret_cast<SOCKET>(raw);
  std::string pending;
  char buffer[4096];
  for (;;) {
    const int got = recv(socket, buffer, sizeof(buffer), 0);
    if (got <= 0) return 0;  // the test went away: the launcher goes on alone
    pending.append(buffer, got);
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
      std::string text = pending.substr(0, end);
      pending.erase(0, end + 1);
      if (!text.empty() && text.back() == '\r') text.pop_back();
      if (!text.empty()) take_line(text);
    }
  }
}

// The commands the test gave in VELLMOOR_STAND_IN_AT_START (a JSON array), carried out on the
// host's UI thread before its first call returns, so that they hold from the very first view:
// a command sent over the line could come after what it was meant for.
void run_commands_at_start() {
  const DWORD length = GetEnvironmentVariableA("VELLMOOR_STAND_IN_AT_START", nullptr, 0);
  if (length == 0) return;
  std::string text(length, '\0');
  text.resize(GetEnvironmentVariableA("VELLMOOR_STAND_IN_AT_START", text.data(), length));
  nlohmann::json commands = nlohmann::json::parse(text, nullptr, false);
  if (!commands.is_array()) {
    report("error", {{"id", nullptr}, {"text", "VELLMOOR_STAND_IN_AT_START is not a JSON array"}});
    return;
  }
  for (const nlohmann::json& command : commands) run_command(command);
}

}  // namespace

void connect_to_test() {
  static bool tried = false;
  if (std::exchange(tried, true)) return;
  char port[16] = {};
  const DWORD length = GetEnvironmentVariableA("VELLMOOR_STAND_IN_PORT", port, sizeof(port));
  if (length == 0 || length >= sizeof(port)) return;
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return;
  const SOCKET socket = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (socket == INVALID_SOCKET) return;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<u_short>(std::atoi(port)));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    closesocket(socket);
    return;
  }
  // Small lines that a test waits for: each goes out at once.
  BOOL no_delay = TRUE;
  setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&no_delay),
             sizeof(no_delay));
  {
    std::lock_guard lock(line().mutex);
    line().socket = socket;
  }
  report("hello", {{"pid", GetCurrentProcessId()}});
  run_commands_at_start();
  HANDLE reader =
      CreateThread(nullptr, 0, read_commands, reinterpret_cast<void*>(socket), 0, nullptr);
  if (reader) CloseHandle(reader);
}

bool connected() {
  std::lock_guard lock(line().mutex);
  return line().socket != INVALID_SOCKET;
}

void report(const char* event, nlohmann::json fields) {
  std::lock_guard lock(line().mutex);
  if (line().socket == INVALID_SOCKET) return;
  fields["event"] = event;
  fields["seq"] = ++line().seq;
  // Text that is not UTF-8 is replaced rather than thrown over: a report must not end the host.
  const std::string text =
      fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  if (!send_all(line().socket, text)) {
    closesocket(line().socket);
    line().socket = INVALID_SOCKET;
  }
}

}  // namespace stand_in
