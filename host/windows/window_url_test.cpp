#include "windows/window_url.h"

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
      {"vellmoor://localhost/index.html", "vellmoor://localhost/index.html"},
      {"index.html", "vellmoor://localhost/index.html"},
      {"/index.html", "vellmoor://localhost/index.html"},
      {"img/art.webp?v=2#top", "vellmoor://localhost/img/art.webp?v=2#top"},
      {"", "vellmoor://localhost/"},
      {"news/", "vellmoor://localhost/news/"},
      {"a/./b/../c", "vellmoor://localhost/a/c"},
      {"../../../etc/passwd", "vellmoor://localhost/etc/passwd"},
      {"//evil.example/x", "vellmoor://localhost/evil.example/x"},
      {"a/..", "vellmoor://localhost/"},
      {"1http://x", "vellmoor://localhost/1http:/x"},
      {"?only=query", "vellmoor://localhost/?only=query"},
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
