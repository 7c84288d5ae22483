/*
 * Claims windows against one registry in turn: a good record, one with a refused address, then a
 * second record for a label already held.
 */
#include "windows/window_claim.h"

#include <gtest/gtest.h>

#include "config/asset_origin.h"
#include "config/window_config.h"

namespace vellmoor {
namespace {

TEST(WindowClaim, GivesTheAddressWithTheLabelOrLeavesTheRegistryAsItWas) {
  WindowRegistry registry;
  WindowConfig main;
  main.label = "main";
  main.url = "index.html";
  auto claimed = claim_window(registry, main);
  ASSERT_TRUE(claimed) << claimed.error();
  EXPECT_EQ(*claimed, VELLMOOR_ASSET_ORIGIN "/index.html");
  EXPECT_TRUE(registry.contains("main"));

  WindowConfig refused;
  refused.label = "game";
  refused.url = "javascript:alert(1)";
  auto not_claimed = claim_window(registry, refused);
  ASSERT_FALSE(not_claimed);
  // rfind from position 0 checks only that the text starts this way.
  EXPECT_EQ(not_claimed.error().rfind("invalid window url", 0), 0u) << not_claimed.error();
  EXPECT_FALSE(registry.contains("game"));

  WindowConfig taken = main;  // a second window of the same label, whatever its address
  taken.url = "javascript:alert(1)";
  EXPECT_FALSE(claim_window(registry, taken));
  // The address is good now, so the claim gets as far as the label and fails there.
  taken.url = "https://vellmoor.example/play";
  auto clash = claim_window(registry, taken);
  ASSERT_FALSE(clash);
  EXPECT_EQ(clash.error(), "a webview with label `main` already exists");
  // None of the refusals added or removed a label.
  EXPECT_EQ(registry.labels(), std::vector<std::string>{"main"});
}

}  // namespace
}  // namespace vellmoor
