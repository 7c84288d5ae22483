#include "policy/asset_access.h"

#include <gtest/gtest.h>

#include "assets/packed_assets.h"
#include "config/asset_origin.h"

namespace vellmoor {
namespace {

constexpr std::string_view kOrigin = VELLMOOR_ASSET_ORIGIN;

TEST(AssetAccess, OnlyTheLauncherWindowsOwnPageReadsTheLaunchersFiles) {
  struct Case {
    WindowKind window;
    const char* document;
    bool served;
  } cases[] = {
      {WindowKind::Main, VELLMOOR_ASSET_ORIGIN "/index.html", true},
      {WindowKind::Main, VELLMOOR_ASSET_ORIGIN "/", true},
#ifdef _WIN32
      {WindowKind::Main, "HTTP://VELLMOOR.LOCALHOST/about.html#x", true},
#else
      {WindowKind::Main, "VELLMOOR://LOCALHOST/about.html#x", true},
#endif
#ifndef _WIN32
      {WindowKind::Main, "vellmoor://vellmoor.localhost/index.html", true},
#endif
      // Another document in the launcher window (it is never let in; if it were).
      {WindowKind::Main, "https://vellmoor.example/play", false},
      {WindowKind::Main, VELLMOOR_ASSET_ORIGIN ".evil.test/", false},
      {WindowKind::Main, "about:blank", false},
      {WindowKind::Main, "", false},
      // Any page of any other window, the launcher's own page included.
      {WindowKind::Game, "https://vellmoor.example/play", false},
      {WindowKind::Game, VELLMOOR_ASSET_ORIGIN "/index.html", false},
      {WindowKind::Other, VELLMOOR_ASSET_ORIGIN "/index.html", false},
      {WindowKind::Other, "about:blank", false},
  };
  for (const auto& c : cases) {
    const AssetRequester requester{c.window, c.document};
    EXPECT_EQ(may_read_assets(requester), c.served)
        << c.document << " window " << static_cast<int>(c.window);
    const AssetResponse response = answer_asset_request(
        packed_assets(), VELLMOOR_ASSET_ORIGIN "/news.json", requester, kOrigin, kOrigin);
    if (c.served) {
      EXPECT_EQ(response.status, 200) << c.document;
      EXPECT_EQ(response.body, lookup_asset(packed_assets(), "/news.json").value_or(""));
    } else {
      const AssetResponse refusal = asset_refusal();
      EXPECT_EQ(response.status, 403) << c.document;
      EXPECT_EQ(response.headers, refusal.headers);
      EXPECT_EQ(response.body, refusal.body);
    }
  }
}

TEST(AssetAccess, TheRefusalHoldsNoneOfTheLaunchersFilesAndLetsNoOtherOriginReadIt) {
  const AssetResponse refusal = asset_refusal();
  EXPECT_EQ(refusal.status, 403);
  EXPECT_EQ(refusal.headers,
            (std::vector<std::pair<std::string, std::string>>{{"Content-Type", "text/plain"}}));
  for (const AssetEntry& entry : packed_assets().entries) {
    auto bytes = lookup_asset(packed_assets(), entry.key);
    if (bytes && !bytes->empty()) {
      EXPECT_EQ(refusal.body.find(*bytes), std::string::npos) << entry.key;
    }
  }
}

}  // namespace
}  // namespace vellmoor
