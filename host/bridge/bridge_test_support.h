// Fakes shared by the bridge's tests: a HostActions that records what it was asked, and a
// collector of answers that can wait for worker tasks.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "bridge/bridge.h"
#include "config/asset_origin.h"

namespace vellmoor::testing {

class FakeHost : public HostActions {
 public:
  struct Created {
    WindowConfig config;
    std::string url;
  };

  void create_window(const WindowConfig& config, std::string url) override {
    std::lock_guard lock(m_mutex);
    m_created.push_back({config, std::move(url)});
  }
  void focus_window(const std::string& label) override {
    std::lock_guard lock(m_mutex);
    m_focused.push_back(label);
  }
  void close_window(const std::string& label) override {
    std::lock_guard lock(m_mutex);
    m_closed.push_back(label);
  }
  Status open_url(const std::string& url) override {
    std::lock_guard lock(m_mutex);
    m_opened.push_back(url);
    if (m_open_error.empty()) return ok_status();
    return Error{m_open_error};
  }

  void fail_open_with(std::string text) {
    std::lock_guard lock(m_mutex);
    m_open_error = std::move(text);
  }
  std::vector<Created> created() const {
    std::lock_guard lock(m_mutex);
    return m_created;
  }
  std::vector<std::string> focused() const {
    std::lock_guard lock(m_mutex);
    return m_focused;
  }
  std::vector<std::string> closed() const {
    std::lock_guard lock(m_mutex);
    return m_closed;
  }
  std::vector<std::string> opened() const {
    std::lock_guard lock(m_mutex);
    return m_opened;
  }

 private:
  mutable std::mutex m_mutex;
  std::vector<Created> m_created;
  std::vector<std::string> m_focused, m_closed, m_opened;
  std::string m_open_error;
};

struct Answer {
  Continuation continuation;
  bool ok;
  nlohmann::json value;  // the error text when !ok
  std::thread::id thread;
};

class AnswerLog {
 public:
  AnswerFn sink() {
    return [this](const Continuation& continuation, Result<nlohmann::json> result) {
      Answer answer{continuation, result.ok(),
                    result.ok() ? *result : nlohmann::json(result.error()),
                    std::this_thread::get_id()};
      // Notified under the lock: the waiter may destroy the log as soon as it can take it.
      std::lock_guard lock(m_mutex);
      m_answers.push_back(std::move(answer));
      m_changed.notify_all();
    };
  }

  // All answers once there are at least `count`, or what came within a generous time.
  std::vector<Answer> wait_for(std::size_t count) {
    std::unique_lock lock(m_mutex);
    m_changed.wait_for(lock, std::chrono::seconds(30), [&] { return m_answers.size() >= count; });
    return m_answers;
  }

  std::vector<Answer> now() {
    std::lock_guard lock(m_mutex);
    return m_answers;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<Answer> m_answers;
};

inline std::string call_text(std::string_view command, const nlohmann::json& args,
                             std::string_view key, std::uint32_t resolve = 1,
                             std::uint32_t reject = 2) {
  return nlohmann::json{
      {"command", command}, {"args", args}, {"key", key}, {"resolve", resolve}, {"reject", reject}}
      .dump();
}

inline const Caller kMainPage{"main", "main", VELLMOOR_ASSET_ORIGIN "/index.html"};
inline const Caller kGamePage{"game", "game", "https://vellmoor.example/play"};

}  // namespace vellmoor::testing
