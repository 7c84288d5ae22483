#include "windows/load_failure.h"

#include <algorithm>
#include <array>

namespace vellmoor {

namespace {

// A few seconds at first, so that a moment's outage costs a moment, then longer, never more
// than half a minute, so that the game is back within about 30 s of the website answering.
constexpr std::array kRetryDelays = {5.0, 10.0, 20.0, 30.0};

struct Texts {
  std::string_view unreachable;
  std::string_view insecure;
};

constexpr Texts kGameTexts = {
    "Can't reach the Vellmoor servers. Check your internet connection.\n"
    "The game loads by itself as soon as the servers answer.",
    "Can't connect securely to the Vellmoor servers, so the game was not loaded.\n"
    "Someone on this network may be trying to intercept the connection, or the computer's "
    "date may be wrong. The launcher keeps trying."};

constexpr Texts kPageTexts = {
    "Can't reach this page's website. Check your internet connection.\n"
    "The page loads by itself as soon as the website answers.",
    "Can't connect securely to this page's website, so the page was not loaded.\n"
    "Someone on this network may be trying to intercept the connection, or the computer's "
    "date may be wrong. The launcher keeps trying."};

}  // namespace

LoadFailureOutcome LoadRetries::on_failure(LoadFailure failure) {
  // The launcher's own page comes from inside the program, and a load that was given up or
  // cannot succeed on a second try leaves the engine's handling as it is.
  if (m_kind == WindowKind::Main ||
      (failure != LoadFailure::Unreachable && failure != LoadFailure::Insecure))
    return {};
  const Texts& texts = m_kind == WindowKind::Game ? kGameTexts : kPageTexts;
  const auto step =
      std::min<std::size_t>(static_cast<std::size_t>(m_failures), kRetryDelays.size() - 1);
  ++m_failures;
  return {true, failure == LoadFailure::Insecure ? texts.insecure : texts.unreachable,
          kRetryDelays[step]};
}

}  // namespace vellmoor
