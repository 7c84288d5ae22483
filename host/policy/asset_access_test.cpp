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

// A shared or service worker is raised on every view of the profile, the launcher's too, and
// runs for whatever page started it: judged by the view it came through, the game's worker would
// read the launcher's files through the launcher's window.
TEST(AssetAccess, NoWorkerReadsTheLaunchersFilesThroughAnyView) {
  const char* const documents[] = {VELLMOOR_ASSET_ORIGIN "/index.html",
                                   "https://vellmoor.example/play", "about:blank"};
  for (const WindowKind window : {WindowKind::Main, WindowKind::Game, WindowKind::Other}) {
    for (const char* document : documents) {
      const AssetRequester worker{window, document, AssetAsker::Worker};
      EXPECT_FALSE(may_read_assets(worker)) << document;
      EXPECT_EQ(answer_asset_request(packed_assets(), VELLMOOR_ASSET_ORIGIN "/index.html", worker,
                                     kOrigin, kOrigin)
                    .status,
                403)
          << document;
    }
  }
  const AssetRequester page{WindowKind::Main, VELLMOOR_ASSET_ORIGIN "/index.html",
                            AssetAsker::Document};
  EXPECT_TRUE(may_read_assets(page));
}

// A new view shows about:blank until its first document commits, which is after that document's
// own request: the launcher's page would be refused on the first load, and on every load into a
// view made again, if the request were judged by the page the view shows.
TEST(AssetAccess, ADocumentRequestSpeaksForTheNavigationTheHostLetThrough) {
  const std::string page = std::string(kOrigin) + "/index.html";
  const std::string style = std::string(kOrigin) + "/launcher.css";
  struct Case {
    const char* name;
    std::string shown, allowed, request;
    bool document;
    std::string judged_as;
  } cases[] = {
      {"the first load", "about:blank", page, page, true, page},
      {"the first load, no navigation seen", "about:blank", "", page, true, "about:blank"},
      {"a sub-resource during the first load", "about:blank", page, style, false, "about:blank"},
      {"a sub-resource of the page", page, page, style, false, page},
      {"a frame's document that is not the navigation", page, page, style, true, page},
      {"a document the host did not let through", "https://vellmoor.example/", page,
       std::string(kOrigin) + "/other.html", true, "https://vellmoor.example/"},
      {"the navigation's address as a sub-resource", "https://vellmoor.example/", page, page, false,
       "https://vellmoor.example/"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(asking_document(c.shown, c.allowed, c.request, c.document), c.judged_as) << c.name;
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
