// Which requests a view's filters raise: addresses are matched as the runtime normalises them,
// and the deprecated filter leaves out other origins' frames and every worker.
#include "request_filter.h"

#include <gtest/gtest.h>

namespace stand_in {
namespace {

constexpr auto kAll = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL;
constexpr auto kFetch = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_FETCH;
constexpr auto kDocument = COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_DOCUMENT;
constexpr auto kShared = COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_SHARED_WORKER;
constexpr auto kService = COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_SERVICE_WORKER;
// Includes the document kind, so filters built with it also accept the default request source.
constexpr auto kEvery = COREWEBVIEW2_WEB_RESOURCE_REQUEST_SOURCE_KINDS_ALL;

TEST(RequestFilter, AddressesAreNormalisedBeforeTheyAreMatched) {
  const struct {
    const char* pattern;
    const char* uri;
    bool matches;
  } cases[] = {
      // The table in WebView2.idl.
      {"*", "https://contoso.com/a/b/c", true},
      {"*://contoso.com/*", "https://contoso.com/a/b/c", true},
      {"*://contoso.com/*", "https://example.com/?https://contoso.com/", true},
      {"example", "https://contoso.com/example", false},
      {"*example", "https://contoso.com/path/?example", true},
      {"*example", "https://contoso.com/path/?query#example", false},
      {"*example", "https://example", false},
      {"*example/", "https://example", true},
      // The launcher's own filter, by the addresses a page may write.
      {"http://vellmoor.localhost/*", "HTTP://VELLMOOR.LOCALHOST/index.html", true},
      {"http://vellmoor.localhost/*", "http://Vellmoor.Localhost", true},
      {"http://vellmoor.localhost/*", "http://vellmoor.localhost:80/news.json", true},
      {"http://vellmoor.localhost/*", "http://vellmoor.localhost?x", true},
      {"http://vellmoor.localhost/*", "http://vellmoor.localhost:8080/", false},
      {"http://vellmoor.localhost/*", "http://vellmoor.localhost.evil.test/", false},
      // A path keeps its case.
      {"*/Img/*", "http://a.test/img/x.png", false},
  };
  for (const auto& c : cases) {
    // The filter takes all contexts and source kinds, and the empty source stands for a main-frame
    // document, so the address alone decides each row.
    const RequestFilter filter{c.pattern, kAll, kEvery};
    EXPECT_EQ(filter_covers(filter, c.uri, kFetch, {}, "about:blank"), c.matches)
        << c.pattern << " " << c.uri << " as " << filter_address(c.uri);
  }
}

// Four filters share one pattern and differ only in their source kinds, so any difference between
// the columns comes from who asks.
TEST(RequestFilter, TheDeprecatedFilterLeavesOutOtherOriginsFramesAndWorkers) {
  const std::string top = "https://vellmoor.example/play";
  // The missing kinds, not an empty set of them, mark the deprecated call and select its stricter
  // rule.
  const RequestFilter old_filter{"http://vellmoor.localhost/*", kAll, std::nullopt};
  const RequestFilter every{"http://vellmoor.localhost/*", kAll, kEvery};
  const RequestFilter documents{"http://vellmoor.localhost/*", kAll, kDocument};
  const RequestFilter service{"http://vellmoor.localhost/*", kAll, kService};
  const struct {
    const char* name;
    RequestSource source;
    // One expected result per filter, in the order in which they are declared above.
    bool old_raises, every_raises, documents_raise, service_raises;
  } cases[] = {
      {"the main frame", {kDocument, ""}, true, true, true, false},
      {"a frame of the main frame's origin",
       {kDocument, "HTTPS://vellmoor.example"},
       true,
       true,
       true,
       false},
      {"a frame of another origin", {kDocument, "https://ads.example"}, false, true, true, false},
      {"a frame of the asked origin",
       {kDocument, "http://vellmoor.localhost"},
       false,
       true,
       true,
       false},
      {"a shared worker", {kShared, ""}, false, true, false, false},
      {"a service worker", {kService, ""}, false, true, false, true},
  };
  const std::string asset = "http://vellmoor.localhost/news.json";
  for (const auto& c : cases) {
    EXPECT_EQ(filter_covers(old_filter, asset, kFetch, c.source, top), c.old_raises) << c.name;
    EXPECT_EQ(filter_covers(every, asset, kFetch, c.source, top), c.every_raises) << c.name;
    EXPECT_EQ(filter_covers(documents, asset, kFetch, c.source, top), c.documents_raise) << c.name;
    EXPECT_EQ(filter_covers(service, asset, kFetch, c.source, top), c.service_raises) << c.name;
  }
}

// Pattern and source accept both requests, so only the context can refuse the second one. The
// other tests use the all-contexts value and never reach that check.
TEST(RequestFilter, ResourceContextsNarrowAFilter) {
  const RequestFilter images{"*", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_IMAGE, kEvery};
  EXPECT_TRUE(filter_covers(images, "https://a.test/x.png", COREWEBVIEW2_WEB_RESOURCE_CONTEXT_IMAGE,
                            {}, "about:blank"));
  EXPECT_FALSE(filter_covers(images, "https://a.test/x.png", kFetch, {}, "about:blank"));
}

}  // namespace
}  // namespace stand_in
