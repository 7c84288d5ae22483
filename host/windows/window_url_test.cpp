/*
 * Pins which texts pass through untouched, which become asset paths and which are refused, the
 * last by the start of the error only. Expected asset addresses are joined from the origin macro,
 * so they follow a change of that macro.
 */
#include "windows/window_url.h"
#include "config/asset_origin.h"

#include <gtest/gtest.h>

namespace vellmoor {
namespace {

TEST(WindowUrl, AbsoluteUrlsLoadAsTheyAreAndPathsComeFromTheAssetStore) {
  struct Case {
    const char* given;
    const char* loads;
  };
  const Case cases[] = {
      {"https://vellmoor.example/play", "https://vellmoor.example/play"},
      {"http://127.0.0.1:8080/play?x=1#y", "http://127.0.0.1:8080/play?x=1#y"},
      {"HTTPS://Vellmoor.example/Play", "HTTPS://Vellmoor.example/Play"},
      {"about:blank", "about:blank"},
      {VELLMOOR_ASSET_ORIGIN "/index.html", VELLMOOR_ASSET_ORIGIN "/index.html"},
      {"index.html", VELLMOOR_ASSET_ORIGIN "/index.html"},
      {"/index.html", VELLMOOR_ASSET_ORIGIN "/index.html"},
      {"img/art.webp?v=2#top", VELLMOOR_ASSET_ORIGIN "/img/art.webp?v=2#top"},
      {"", VELLMOOR_ASSET_ORIGIN "/"},
      {"news/", VELLMOOR_ASSET_ORIGIN "/news/"},
      {"a/./b/../c", VELLMOOR_ASSET_ORIGIN "/a/c"},
      {"../../../etc/passwd", VELLMOOR_ASSET_ORIGIN "/etc/passwd"},
      {"//evil.example/x", VELLMOOR_ASSET_ORIGIN "/evil.example/x"},
      {"a/..", VELLMOOR_ASSET_ORIGIN "/"},
      {"1http://x", VELLMOOR_ASSET_ORIGIN "/1http:/x"},
      {"?only=query", VELLMOOR_ASSET_ORIGIN "/?only=query"},
  };
  for (const auto& c : cases) {
    auto url = resolve_window_url(c.given);
    ASSERT_TRUE(url.ok()) << c.given << ": " << url.error();
    EXPECT_EQ(*url, c.loads) << c.given;
  }
}

TEST(WindowUrl, DataAndJavascriptUrlsAreRefusedInAnyCase) {
  for (const char* given :
       {"data:text/html,<h1>hi</h1>", "DATA:,x", "javascript:alert(1)", "JavaScript:void 0"}) {
    auto url = resolve_window_url(given);
    ASSERT_FALSE(url.ok()) << given;
    EXPECT_TRUE(url.error().starts_with("invalid window url: ")) << url.error();
  }
}

}  // namespace
}  // namespace vellmoor
