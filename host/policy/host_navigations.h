// The navigations the host itself starts in a view: a window's page, loaded at first, again after
// a failure, or in a view made again. WebView2 counts every navigation started through its own
// API as the player's ("user initiated"), just like the player's click on a link, so no rule may
// take that flag at its word for a load of the host's: a download that answers the host's load of
// the game page would pass for a link the player followed. The host says which loads are its own.
//
// The engine asks about a load some time after the host started it, by the load's address (in the
// engine's own form of it), and asks again, with the same navigation id, at each redirect.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace vellmoor {

class HostNavigations {
 public:
  // Loads started and not yet asked about, and the ids of the last loads found; a few of each.
  static constexpr std::size_t kKept = 4;

  // The host asked the view to load `url`.
  void started(std::string_view url);
  // The view refused the load at once: no navigation comes for it.
  void refused(std::string_view url);

  // A top-level navigation the engine asks about: whether it is one of the host's own, that is a
  // redirect of one found before (its id), or the first navigation of an address the host is
  // loading, which that load then answers for. An id the engine would not give finds only the
  // address.
  bool claim(std::optional<std::uint64_t> navigation_id, std::string_view url);

  // An address as the engine gives it back: scheme and host in lower case, the default port of
  // http and https left out, and "/" for an empty path. Anything else is kept as it is.
  static std::string engine_form(std::string_view url);

 private:
  std::deque<std::string> m_started;
  std::deque<std::uint64_t> m_found;
};

}  // namespace vellmoor
