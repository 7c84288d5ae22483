// Any message a page can post is dropped (no answer, one fixed line of diagnostics), refused
// with the exact text its command name, caller and arguments call for, or run with the
// command's own answer. A real WindowRegistry and WorkerPool, a recording HostActions.
//
// Input: up to eight lines, each one call: its first byte chooses the calling page (the
// launcher page, the game page, and look-alikes of each), the rest is the message text. The
// calls of one input run in order against one registry that starts with the window "main",
// so a window made by one call can be focused or closed by the next.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <future>
#include <limits>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/json_strict.h"
#include "base/worker_pool.h"
#include "bridge/bridge.h"
#include "bridge/grant_list.h"
#include "config/window_config.h"
#include "fuzz_check.h"
#include "policy/external_url.h"
#include "policy/page_origin.h"
#include "windows/window_label.h"
#include "windows/window_url.h"

namespace vellmoor {
namespace {

using fuzz::require;
using nlohmann::json;

constexpr std::string_view kRunKey = "Wk7#pQ2.vN9*zR4!mT6^";
constexpr std::string_view kOpenFailure = "no program opens this address (os error 2)";

// The calling pages: the launcher page, the game page, and look-alikes of each.
const Caller kPages[] = {
    {"main", "main", "vellmoor://localhost/index.html"},
    {"game", "game", "https://vellmoor.example/play"},
    {"main", "main", "https://vellmoor.example/"},
    {"game", "game", "vellmoor://localhost/index.html"},
    {"main", "main", "vellmoor://vellmoor.localhost/index.html"},
    {"main", "main", "VELLMOOR://LocalHost/news.json?x#y"},
    {"main", "main", "vellmoor://localhost:80/index.html"},
    {"main", "main", "vellmoor://localhost.vellmoor.example/index.html"},
    {"main", "main", ""},
};

// Records what the commands ask for. Closing a window destroys it at once, as far as the
// registry is concerned.
class RecordingHost : public HostActions {
 public:
  explicit RecordingHost(WindowRegistry& registry) : m_registry(registry) {}

  void create_window(const WindowConfig& config, std::string) override {
    std::lock_guard lock(m_mutex);
    m_last = "create " + config.label;
  }
  void focus_window(const std::string& label) override {
    std::lock_guard lock(m_mutex);
    m_last = "focus " + label;
  }
  void close_window(const std::string& label) override {
    {
      std::lock_guard lock(m_mutex);
      m_last = "close " + label;
    }
    // The registry has its own lock, so m_mutex is released first and the two are never held
    // together. Removing the label here, within the call, is what lets check() demand that it is
    // gone once window_close has answered.
    m_registry.remove(label);
  }
  Status open_url(const std::string& url) override {
    std::lock_guard lock(m_mutex);
    m_last = "open " + url;
    if (url.find("fail") != std::string::npos) return Error{std::string(kOpenFailure)};
    return ok_status();
  }

  // What the last command asked for, and forget it.
  std::string take_last() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_last, {});
  }

 private:
  WindowRegistry& m_registry;
  std::mutex m_mutex;
  std::string m_last;
};

struct Answer {
  Continuation continuation;
  bool ok = false;
  json value;  // the error text when !ok
};

// Drives one real Bridge and predicts its result: call() gathers what came back, and check() works
// out from the message, the page and the labels beforehand what it had to be.
class World {
 public:
  World() {
    for (const GrantEntry& entry : grant_list()) m_granted.insert(std::string(entry.command));
    require(m_granted.size() == 97, "the grant list names 97 commands");
  }

  // Brings the shared world back to one starting state, so that a result depends on the current
  // input alone. labels() returns a copy, so removing entries does not disturb the loop, and
  // take_last() drops a request left over from the previous input.
  void reset() {
    for (const std::string& label : m_registry.labels()) m_registry.remove(label);
    require(m_registry.try_register("main").ok(), "the launcher's window registers");
    m_host.take_last();
  }

  void call(const Caller& page, std::string_view text) {
    const std::vector<std::string> before = m_registry.labels();
    m_diagnostics.str({});
    std::vector<Answer> answers;
    std::mutex answers_mutex;
    m_bridge.handle_message(text, page, [&](const Continuation& continuation, Result<json> result) {
      std::lock_guard lock(answers_mutex);
      answers.push_back(
          {continuation, result.ok(), result.ok() ? std::move(*result) : json(result.error())});
    });
    // One worker runs tasks in order: once this one has run, so has any task the call posted.
    std::promise<void> drained;
    m_workers.post([&] { drained.set_value(); });
    drained.get_future().wait();

    std::lock_guard lock(answers_mutex);
    require(answers.size() <= 1, "a call is answered at most once");
    check(page, text, before, answers.empty() ? nullptr : &answers[0]);
  }

 private:
  // A model of the bridge whose steps follow the precedence of refusals: drop, grant list,
  // arguments, then the command itself. A null answer means the callback did not run.
  void check(const Caller& page, std::string_view text, const std::vector<std::string>& before,
             const Answer* answer) {
    const std::string diagnostics = m_diagnostics.str();
    // With exceptions off, malformed text parses to a discarded value, which is no object. Each
    // contains() below must come before its lookup, since operator[] on a const json requires the
    // key to exist.
    const json message = json::parse(text, nullptr, false);
    const bool well_formed =
        message.is_object() && message.contains("command") && message["command"].is_string() &&
        message.contains("args") && message["args"].is_object() && message.contains("key") &&
        message["key"].is_string() && is_id(message, "resolve") && is_id(message, "reject");
    const bool right_key = well_formed && message["key"] == kRunKey;

    if (!answer) {
      require(is_drop_line(diagnostics), "an unanswered call leaves one fixed line");
      // right_key rests on the plain parse above, and a text may pass that yet fail
      // parse_json_strict. Such a call may be dropped, so an answer is demanded only when both
      // parsers accept it.
      require(!(right_key && parse_json_strict(text).ok()),
              "a well-formed call with the right key is never dropped");
      require(m_host.take_last().empty(), "a dropped call asks nothing of the platform");
      return;
    }
    require(diagnostics.empty(), "an answered call leaves no diagnostics");
    require(right_key, "only a well-formed call with the right key is answered");
    require(answer->continuation.resolve == message["resolve"] &&
                answer->continuation.reject == message["reject"],
            "the answer names the call's continuations");

    const std::string name = message["command"];
    const json& args = message["args"];
    auto error_is = [&](const std::string& text) { return !answer->ok && answer->value == text; };
    // Compares only the start, where the rest of the error is detail this model does not predict.
    // The !ok test comes first because it guarantees a string value, which get<std::string>()
    // needs.
    auto error_starts = [&](const std::string& prefix) {
      return !answer->ok && answer->value.get<std::string>().starts_with(prefix);
    };
    // All three conditions must hold. The third page, labelled "main" but showing a web address,
    // fails on its origin; the fourth, labelled "game" but showing the asset origin, fails on its
    // label.
    const bool admitted = page.window_label == "main" &&
                          classify_page_url(page.page_url) == PageOrigin::Local &&
                          m_granted.contains(name);
    if (!admitted) {
      require(error_is("Command " + name + " not allowed by ACL"), "refused by the grant list");
      return;
    }
    const std::string last = m_host.take_last();
    // Looks in the labels from before the call: by now a successful window_create has put its own
    // label into the registry, so asking that would make each new window look like a clash.
    auto registered = [&](const std::string& label) {
      return std::find(before.begin(), before.end(), label) != before.end();
    };
    const std::string invalid_args = "invalid args `";

    if (name == "app_version") {
      require(answer->ok && answer->value == "1.0.0", "app_version answers the version");
    } else if (name == "window_list") {
      require(answer->ok && answer->value == json(before), "window_list answers the labels");
    } else if (name == "window_create") {
      const std::string invalid = invalid_args + "options` for command `window_create`: ";
      if (!args.contains("options")) {
        require(error_is(invalid + "command window_create missing required key options"),
                "window_create without options");
        return;
      }
      if (!args["options"].is_object()) {
        require(error_starts(invalid), "window_create with options that are no object");
        return;
      }
      auto config = read_window_config(args["options"]);
      if (!config) {
        require(error_is(invalid + config.error()), "window_create with refused options");
        return;
      }
      auto url = resolve_window_url(config->url);
      // The order of these branches is the precedence being tested: a label with a space together
      // with a data: address must give the label text, and the address is judged before a clash of
      // labels.
      if (!is_valid_window_label(config->label)) {
        require(error_is(std::string(kInvalidWindowLabelText)), "window_create, bad label");
      } else if (!url) {
        require(error_is(url.error()) && url.error().starts_with("invalid window url: "),
                "window_create, refused url");
      } else if (registered(config->label)) {
        require(error_is("a webview with label `" + config->label + "` already exists"),
                "window_create, label in use");
      } else {
        require(answer->ok && answer->value.is_null(), "window_create answers null");
        require(m_registry.contains(config->label) && last == "create " + config->label,
                "window_create registers the label and asks for the window");
        return;
      }
      require(last.empty(), "a failed window_create asks nothing of the platform");
    } else if (name == "window_focus" || name == "window_close") {
      // A missing, null or empty label means the caller's own window, here "main", as no other
      // window is admitted. With only "main" open, a window_close with empty args leaves no
      // labels, so a window_focus with empty args after it must answer "window not found".
      std::string target = page.window_label;
      if (args.contains("label") && !args["label"].is_null()) {
        if (!args["label"].is_string()) {
          require(error_starts(invalid_args + "label` for command `" + name + "`: "),
                  "a label that is no text");
          return;
        }
        if (!args["label"].get<std::string>().empty()) target = args["label"];
      }
      if (!registered(target)) {
        require(error_is("window not found"), "no window with that label");
        return;
      }
      require(answer->ok && answer->value.is_null(), "focus and close answer null");
      const bool close = name == "window_close";
      require(last == (close ? "close " : "focus ") + target, "the platform gets the label");
      if (close) require(!m_registry.contains(target), "a closed window is gone");
    } else if (name == "open_external") {
      const std::string invalid = invalid_args + "url` for command `open_external`: ";
      if (!args.contains("url")) {
        require(error_is(invalid + "command open_external missing required key url"),
                "open_external without a url");
        return;
      }
      if (!args["url"].is_string()) {
        require(error_starts(invalid), "open_external with a url that is no text");
        return;
      }
      // The verdict comes from the host's own check; what is tested here is what the command
      // does with it.
      const std::string url = args["url"];
      const Status verdict = check_external_url(url);
      if (!verdict) {
        require(error_is(verdict.error()) && last.empty(), "a refused text reaches no program");
        require(verdict.error() == "Not allowed to open url " + url,
                "a refusal names the text exactly as received");
      } else if (url.find("fail") != std::string::npos) {
        require(error_is(std::string(kOpenFailure)), "the system's failure text comes back");
      } else {
        require(answer->ok && answer->value.is_null() && last == "open " + url,
                "open_external hands the text over unchanged and answers null");
      }
    } else {
      // A granted name without a branch above passes admission and must then get this text, which
      // differs from the ACL refusal, so the two cases stay distinguishable.
      require(error_is("Command " + name + " not found"), "a granted name without a handler");
    }
  }

  // The JSON parser stores a non-negative integer as unsigned, so -1, 1.0 and "1" are no ids. The
  // bound is 32 bits: 4294967295 passes and 4294967296 does not.
  static bool is_id(const json& message, const char* field) {
    if (!message.contains(field)) return false;
    const json& id = message[field];
    return id.is_number_unsigned() &&
           id.get<std::uint64_t>() <= std::numeric_limits<std::uint32_t>::max();
  }

  // Matches the whole output of one call, final newline included, against seven possible lines.
  // Two lines, or a line quoting part of the message, would not be in the set.
  static bool is_drop_line(const std::string& line) {
    static const std::set<std::string> kLines = [] {
      std::set<std::string> lines{"bridge: dropped a call with a wrong run key\n"};
      for (const char* why : {"not JSON", "not an object", "no command name", "no arguments object",
                              "no run key", "no continuation ids"})
        lines.insert("bridge: dropped a message that is not a bridge call (" + std::string(why) +
                     ")\n");
      return lines;
    }();
    return kLines.contains(line);
  }

  std::set<std::string> m_granted;
  // Members are built in the order they are declared. m_host keeps a reference to m_registry and
  // must follow it, and m_bridge is handed the four members before it, so it must stay last.
  WindowRegistry m_registry;
  RecordingHost m_host{m_registry};
  // Must stay at one thread: with a second, the marker that call() posts could run while the
  // call's own task was still working, and a late answer would be missed.
  WorkerPool m_workers{1};
  std::ostringstream m_diagnostics;
  Bridge m_bridge{std::string(kRunKey), m_registry, m_host, m_workers, m_diagnostics};
};

}  // namespace
}  // namespace vellmoor

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vellmoor;
  static World* world = new World;  // lives until the process ends, with its worker
  world->reset();
  std::string_view input(reinterpret_cast<const char*>(data), size);
  for (int calls = 0; calls < 8 && !input.empty(); ++calls) {
    // find() gives npos when no newline is left, and the clamps here and below keep the last line
    // within the input. An empty line is skipped but still uses up one of the eight calls.
    const std::size_t end = std::min(input.find('\n'), input.size());
    const std::string_view line = input.substr(0, end);
    input.remove_prefix(std::min(end + 1, input.size()));
    if (line.empty()) continue;
    // The cast gives the same index whether char is signed or not. With nine pages, a leading "-"
    // (45) picks index 0, the launcher page, and "0" (48) picks index 3, the asset page in the
    // game window.
    const Caller& page = kPages[static_cast<std::uint8_t>(line[0]) % std::size(kPages)];
    world->call(page, line.substr(1));
  }
  return 0;
}
