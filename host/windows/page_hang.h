// When a window's page stops answering. The engine says when its process stops answering input
// (after a few seconds of its own); if it stays so for `kHangPatience` more, the player is asked
// whether to wait or to reload, as browsers do. Waiting asks again after the same patience.
#pragma once

#include <optional>

namespace vellmoor {

constexpr double kHangPatience = 2.0;  // seconds

enum class HangAction { None, Ask, Dismiss };

class HangWatch {
 public:
  // The engine's word on the page's process; `now` in seconds on a steady clock.
  HangAction on_responsive(bool responsive, double now);
  // Called now and then (every second) while the page is not answering.
  HangAction on_tick(double now);
  // The player chose to wait: the question goes, and comes back if the page stays hung.
  void wait(double now);
  // The page was reloaded or its process ended: nothing is hung any more.
  HangAction reset();

  bool asking() const { return m_asking; }
  bool hung() const { return m_since.has_value(); }

 private:
  std::optional<double> m_since;  // since when the page has not answered
  bool m_asking = false;
};

}  // namespace vellmoor
