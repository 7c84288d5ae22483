// The save dialog's question for one download: the name it proposes, and the answer that lets
// the engine go on with the download. It is answered once, on the loop thread; a question dropped
// unanswered (its window closed before the dialog could be shown) cancels the download.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace vellmoor::win32 {

class SaveQuestion {
 public:
  // The path the player chose, or nothing when they cancelled.
  using Answer = std::function<void(std::optional<std::wstring> chosen)>;

  SaveQuestion(std::string proposed_name, Answer answer)
      : m_proposed_name(std::move(proposed_name)), m_answer(std::move(answer)) {}
  SaveQuestion(SaveQuestion&& other) noexcept
      : m_proposed_name(std::move(other.m_proposed_name)),
        m_answer(std::exchange(other.m_answer, nullptr)) {}
  SaveQuestion& operator=(SaveQuestion&&) = delete;
  SaveQuestion(const SaveQuestion&) = delete;
  SaveQuestion& operator=(const SaveQuestion&) = delete;
  ~SaveQuestion() { answer(std::nullopt); }

  const std::string& proposed_name() const { return m_proposed_name; }

  // The first answer counts; later ones do nothing.
  void answer(std::optional<std::wstring> chosen) {
    if (auto answer = std::exchange(m_answer, nullptr)) answer(std::move(chosen));
  }

 private:
  std::string m_proposed_name;
  Answer m_answer;
};

// Shows the question to the player, later: never inside the engine's event, since the dialog runs
// a loop of its own.
using AskWhereToSave = std::function<void(SaveQuestion question)>;

}  // namespace vellmoor::win32
