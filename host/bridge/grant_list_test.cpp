/*
 * Pins down the grant table and the rules that read it, then the classification of page URLs that
 * those rules depend on. The first test fixes the table's contents, the second runs check_grant
 * over it, and the third builds its own entries to reach branches of admits that the table never
 * uses. The last one checks classify_page_url, whose Local or Remote result is the kind of origin
 * a CallSite carries.
 */
#include "bridge/grant_list.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "config/asset_origin.h"
#include "policy/page_origin.h"

namespace vellmoor {
namespace {

TEST(GrantList, HoldsTheStandardGroupsAndTheThreeWindowGrants) {
  auto grants = grant_list();
  ASSERT_EQ(grants.size(), 97u);

  // insert reports false for a name already present, which is how a command granted twice is
  // caught.
  std::set<std::string_view> names;
  std::map<std::string_view, int> per_group;
  for (const auto& entry : grants) {
    EXPECT_TRUE(names.insert(entry.command).second) << "twice: " << entry.command;
    ++per_group[entry.group];
    // This has to be an ASSERT, since the next line indexes the span and must not run on an empty
    // one.
    ASSERT_EQ(entry.window_patterns.size(), 1u);
    EXPECT_EQ(entry.window_patterns[0], "main");
    EXPECT_TRUE(entry.webview_patterns.empty());
    EXPECT_EQ(entry.origin, PageOrigin::Local);
  }
  // The counts add up to the 97 asserted above. Comparing whole maps also fails on a group that is
  // not listed, so a new grant means changing both numbers.
  const std::map<std::string_view, int> expected = {
      {"app", 8},       {"event", 4}, {"image", 5},   {"menu", 22},   {"path", 8},
      {"resources", 1}, {"tray", 12}, {"webview", 5}, {"window", 30}, {"opener", 2}};
  EXPECT_EQ(per_group, expected);
  for (const char* called : {"app_version", "window_list", "window_create", "window_focus",
                             "window_close", "open_external"})
    EXPECT_TRUE(names.contains(called)) << called;
}

TEST(GrantList, AdmitsOnlyTheMainWindowsLocalPage) {
  struct Case {
    const char* command;
    const char* window;
    PageOrigin origin;
    bool admitted;
  };
  const Case cases[] = {
      {"app_version", "main", PageOrigin::Local, true},
      {"window_create", "main", PageOrigin::Local, true},
      {"menu_new", "main", PageOrigin::Local, true},  // granted; that it has no handler is later
      {"app_version", "game", PageOrigin::Local, false},
      {"app_version", "main", PageOrigin::Remote, false},
      {"open_external", "game", PageOrigin::Remote, false},
      {"app_version", "main2", PageOrigin::Local, false},
      {"app_version", "Main", PageOrigin::Local, false},
      {"app_version", "", PageOrigin::Local, false},
      {"shell_execute", "main", PageOrigin::Local, false},
      {"App_Version", "main", PageOrigin::Local, false},
      {"", "main", PageOrigin::Local, false},
      {"app_version ", "main", PageOrigin::Local, false},
  };
  for (const auto& c : cases) {
    // The same label serves as window and web view, so a refused case is refused on both.
    auto status = check_grant(grant_list(), c.command, {c.window, c.window, c.origin});
    EXPECT_EQ(status.ok(), c.admitted) << c.command << " from " << c.window;
    if (!c.admitted) {
      // The name comes back exactly as sent, so the trailing space of "app_version " must appear
      // in the text.
      EXPECT_EQ(status.error(), "Command " + std::string(c.command) + " not allowed by ACL");
    }
  }
}

TEST(GrantList, AWebViewPatternAdmitsOnItsOwnButARemoteEntryAdmitsNothing) {
  const std::string_view main_only[] = {"main"};
  // The command is "x" and the group "test"; admits reads neither. With no window patterns, only
  // the web view label can match, so window "main" does not help in the second check.
  const GrantEntry by_web_view{"x", "test", {}, main_only, PageOrigin::Local};
  EXPECT_TRUE(admits(by_web_view, {"other", "main", PageOrigin::Local}));
  EXPECT_FALSE(admits(by_web_view, {"main", "other", PageOrigin::Local}));

  // Both labels match and both origins are Remote, so the refusal can come only from the rule that
  // each side must be Local.
  const GrantEntry remote{"x", "test", main_only, {}, PageOrigin::Remote};
  EXPECT_FALSE(admits(remote, {"main", "main", PageOrigin::Remote}));
}

TEST(PageOrigin, OnlyTheAssetOriginAndServedSchemeHostsAreLocal) {
  struct Case {
    const char* url;
    PageOrigin origin;
  };
  // The remote cases sit close to the local ones: a longer host, an added port, a host placed
  // before "@", a missing "//", or the local address inside a data URL. A prefix or substring test
  // would pass several of them.
  const Case cases[] = {
      {VELLMOOR_ASSET_ORIGIN "/index.html", PageOrigin::Local},
      {VELLMOOR_ASSET_ORIGIN, PageOrigin::Local},
      {VELLMOOR_ASSET_ORIGIN "/?q#f", PageOrigin::Local},
#ifdef _WIN32
      {"HTTP://Vellmoor.LocalHost/index.html", PageOrigin::Local},
#else
      {"VELLMOOR://LocalHost/index.html", PageOrigin::Local},
#endif
#ifndef _WIN32
      {"vellmoor://vellmoor.localhost/index.html", PageOrigin::Local},
#endif
      {"https://vellmoor.example/play", PageOrigin::Remote},
      {"http://localhost/index.html", PageOrigin::Remote},
      {"https://vellmoor.localhost/", PageOrigin::Remote},
      {"vellmoor://other.localhost/", PageOrigin::Remote},
      {VELLMOOR_ASSET_ORIGIN ".evil.example/", PageOrigin::Remote},
      {VELLMOOR_ASSET_ORIGIN ":8080/", PageOrigin::Remote},
      {"vellmoor://localhost@evil.example/", PageOrigin::Remote},
      {"vellmoor://evil.example\\@localhost/", PageOrigin::Remote},
      {"vellmoor:localhost/index.html", PageOrigin::Remote},
      {"about:blank", PageOrigin::Remote},
      {"data:text/html,<p>vellmoor://localhost/</p>", PageOrigin::Remote},
      {"", PageOrigin::Remote},
  };
  for (const auto& c : cases) EXPECT_EQ(classify_page_url(c.url), c.origin) << c.url;
}

}  // namespace
}  // namespace vellmoor
