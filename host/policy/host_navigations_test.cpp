/*
 * Plays out the calls started, refused and claim, and checks which navigations count as the
 * host's. The first test follows one load through its redirects, the second runs a table of short
 * histories, and the third checks the address form that the matching rests on.
 */
#include "policy/host_navigations.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace vellmoor {
namespace {

constexpr const char* kGame = "https://vellmoor.example/play";
constexpr const char* kLauncher = "https://vellmoor.localhost/index.html";

TEST(HostNavigations, TheHostsLoadIsFoundOnceAndItsRedirectsWithIt) {
  HostNavigations host;
  host.started(kGame);
  // The page's own navigation, and the player's, come before the engine asks about the load.
  EXPECT_FALSE(host.claim(7, "https://vellmoor.example/elsewhere"));
  // Uses up the waiting load and remembers id 8, which the redirects below rely on.
  EXPECT_TRUE(host.claim(8, kGame));
  // Redirected: the same navigation, at another address.
  EXPECT_TRUE(host.claim(8, "https://cdn.vellmoor.example/play/index.html"));
  // Finding an id doesn't use it up, so a second redirect is still recognised.
  EXPECT_TRUE(host.claim(8, "https://cdn.vellmoor.example/save.zip"));
  // The player's own click on the same address later is not the host's.
  EXPECT_FALSE(host.claim(9, kGame));
  // Id 7 was turned down before and so was not remembered, and the load of kGame is already spent.
  EXPECT_FALSE(host.claim(7, kGame));
}

// A row's loads are all started first, then its refusals are made, then its claims in order. In
// the row of five loads the cap of 4 has pushed out the first address before the first claim,
// while later ones can still be claimed out of order.
TEST(HostNavigations, EachLoadAnswersForOneNavigation) {
  const struct {
    const char* name;
    std::vector<std::string> started, refused;
    // (id, address, the host's) in the order the engine asks
    std::vector<std::tuple<std::optional<std::uint64_t>, std::string, bool>> asked;
  } cases[] = {
      {"two loads of one address",
       {kGame, kGame},
       {},
       {{1, kGame, true}, {2, kGame, true}, {3, kGame, false}}},
      {"loads of two windows' pages in either order",
       {kLauncher, kGame},
       {},
       {{1, kGame, true}, {2, kLauncher, true}, {3, kLauncher, false}}},
      {"a load the view refused at once",
       {kGame, kLauncher},
       {kGame},
       {{1, kGame, false}, {2, kLauncher, true}}},
      {"the latest of two loads refused",
       {kGame, kGame},
       {kGame},
       {{1, kGame, true}, {2, kGame, false}}},
      {"no id: no redirect is known",
       {kGame},
       {},
       {{std::nullopt, kGame, true}, {std::nullopt, "https://cdn.vellmoor.example/", false}}},
      {"an address in the engine's form",
       {"HTTPS://Vellmoor.Example:443"},
       {},
       {{1, "https://vellmoor.example/", true}}},
      {"only the last few loads are kept",
       {"https://a.example/", "https://b.example/", "https://c.example/", "https://d.example/",
        "https://e.example/"},
       {},
       {{1, "https://a.example/", false},
        {2, "https://e.example/", true},
        {3, "https://b.example/", true}}},
      {"nothing started", {}, {}, {{1, kGame, false}, {1, kGame, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh object for each row, since loads and ids left over from one could change the answers
    // of the next.
    HostNavigations host;
    for (const auto& url : c.started) host.started(url);
    for (const auto& url : c.refused) host.refused(url);
    for (const auto& [id, url, hosts] : c.asked) EXPECT_EQ(host.claim(id, url), hosts) << url;
  }
}

// Path, query and fragment keep their case, and a port goes only when it is the default of its own
// scheme: 80 stays under https, and 4430 stays because the part before the path must end in ":443"
// to be cut.
TEST(HostNavigations, AddressesAreComparedInTheEnginesForm) {
  const struct {
    const char* url;
    const char* form;
  } cases[] = {
      {"https://vellmoor.example/play", "https://vellmoor.example/play"},
      {"HTTPS://Vellmoor.EXAMPLE/Play?Level=2#Top", "https://vellmoor.example/Play?Level=2#Top"},
      {"https://vellmoor.example", "https://vellmoor.example/"},
      {"https://vellmoor.example?x=1", "https://vellmoor.example/?x=1"},
      {"https://vellmoor.example#top", "https://vellmoor.example/#top"},
      {"https://vellmoor.example:443/a", "https://vellmoor.example/a"},
      {"http://vellmoor.example:80", "http://vellmoor.example/"},
      {"https://vellmoor.example:80/a", "https://vellmoor.example:80/a"},
      {"http://127.0.0.1:8443/a", "http://127.0.0.1:8443/a"},
      {"https://vellmoor.example:4430/", "https://vellmoor.example:4430/"},
      {"about:blank", "about:blank"},
      {"data:text/html,A", "data:text/html,A"},
      {"data:text/html,HTTPS://X", "data:text/html,HTTPS://X"},
      {"://Vellmoor.example", "://Vellmoor.example"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(HostNavigations::engine_form(c.url), c.form) << c.url;
}

}  // namespace
}  // namespace vellmoor
