// An empty page folder still packs and builds; every request then misses.
#include <gtest/gtest.h>

#include "assets/asset_handler.h"
#include "assets/packed_assets.h"

namespace vellmoor {
namespace {

TEST(PackedEmptyFolder, AnswersNotFound) {
  EXPECT_TRUE(packed_assets().entries.empty());
  const AssetResponse response = handle_asset_request(
      packed_assets(), "vellmoor://localhost/", "vellmoor://localhost", "vellmoor://localhost");
  EXPECT_EQ(response.status, 500);
  EXPECT_EQ(response.body, "asset not found: index.html");
}

}  // namespace
}  // namespace vellmoor
