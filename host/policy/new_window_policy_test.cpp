/*
 * Runs one table of addresses and gesture flags through decide_new_window and compares each
 * verdict.
 */
#include "policy/new_window_policy.h"
#include "config/asset_origin.h"

#include <gtest/gtest.h>

#include <string>

namespace vellmoor {
namespace {

constexpr auto Outside = NewWindowVerdict::OpenOutside;
constexpr auto Drop = NewWindowVerdict::Drop;

// The https news address and the mailto address each appear with the gesture both true and false,
// so those pairs show the gesture alone turning OpenOutside into Drop.
TEST(NewWindowPolicy, OnlyThePlayersOwnRequestForAnAddressOpenExternalTakesLeavesTheLauncher) {
  struct Case {
    // A std::string, because the row with 9000 letters is built by concatenation.
    std::string url;
    bool gesture;
    NewWindowVerdict verdict;
  } cases[] = {
      {"https://vellmoor.example/news", true, Outside},
      {"http://127.0.0.1:8000/x", true, Outside},
      {"mailto:support@vellmoor.example", true, Outside},
      {"tel:+441234", true, Outside},
      // A script on its own opens nothing, not even an address open_external would take.
      {"https://vellmoor.example/news", false, Drop},
      {"mailto:support@vellmoor.example", false, Drop},
      // Outside open_external's scope, or text it refuses, whoever asked.
      {"steam://run/1", true, Drop},
      {"about:blank", true, Drop},
      {"", true, Drop},
      {"javascript:alert(1)", true, Drop},
      {"data:text/html,<p>hi", true, Drop},
      {"blob:https://vellmoor.example/1234", true, Drop},
      {"file:///etc/passwd", true, Drop},
      {VELLMOOR_ASSET_ORIGIN "/index.html", true, Drop},
      {"HTTPS://VELLMOOR.EXAMPLE/", true, Drop},
      {"https://vellmoor.example/a b", true, Drop},
      {"https://vellmoor.example/\x01", true, Drop},
      {"https://vellmoor.example/" + std::string(9000, 'a'), true, Drop},
  };
  // The message shows only the first 60 characters, so a failure of the very long address stays
  // readable.
  for (const auto& c : cases)
    EXPECT_EQ(decide_new_window(c.url, c.gesture), c.verdict)
        << c.url.substr(0, 60) << " gesture " << c.gesture;
}

}  // namespace
}  // namespace vellmoor
