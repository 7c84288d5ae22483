/*
 * Tests the glob matcher first and then the scope rules built on it. The scope tests use the
 * program's own list as well as a small one made here, since the program's list denies nothing.
 */
#include "policy/url_scope.h"

#include <gtest/gtest.h>

#include "policy/glob.h"

namespace vellmoor {
namespace {

TEST(Glob, OnlyTheStarIsSpecialAndItMatchesAnyRunIncludingNone) {
  struct Case {
    const char* pattern;
    const char* text;
    bool matches;
  };
  // A pattern must cover the whole text, so "a*c" fails on "abcd". In "*b*b*" against "abxb" the
  // stars take "a", "x" and nothing.
  const Case cases[] = {
      {"main", "main", true},
      {"main", "Main", false},
      {"main", "main2", false},
      {"main", "", false},
      {"*", "", true},
      {"*", "a/b", true},
      {"a*", "a", true},
      {"a*c", "abbbc", true},
      {"a*c", "abcd", false},
      {"*b*b*", "abxb", true},
      {"a*b*c", "aXbYbZ", false},
      {"?", "x", false},
      {"[a]", "a", false},
      {"[a]", "[a]", true},
      {"a\\*", "a\\xyz", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(glob_match(c.pattern, c.text), c.matches) << c.pattern << " ~ " << c.text;
}

// The text holds no "b", so a matcher that tried every way to share 10000 letters among nine stars
// would all but hang here.
TEST(Glob, ManyStarsAgainstALongMismatchStayQuick) {
  std::string text(10000, 'a');
  EXPECT_FALSE(glob_match("*a*a*a*a*a*a*a*a*b", text));
}

TEST(UrlScope, AdmitsExactlyTheFourLowerCasePrefixesAsSent) {
  // The bare prefixes pass because the star may match nothing, and the address with a space and a
  // newline passes because the scope looks at no more than the prefix.
  const char* allowed[] = {"https://vellmoor.example/#updates",
                           "http://localhost:8080/x",
                           "mailto:support@vellmoor.example",
                           "tel:+441234567",
                           "https://",
                           "mailto:",
                           "https://a b\n"};
  for (const char* url : allowed)
    EXPECT_TRUE(check_url_scope(external_url_scope(), url).ok()) << url;

  const char* refused[] = {"HTTPS://vellmoor.example/",
                           "Http://x",
                           "javascript:alert(1)",
                           "file:///etc/passwd",
                           "news/item-3",
                           "/index.html",
                           "",
                           " https://x",
                           "https:/x",
                           "https:",
                           "ftp://files.example/",
                           "vellmoor://localhost/",
                           "data:text/html,hi",
                           "MAILTO:a@b"};
  for (const char* url : refused) {
    auto status = check_url_scope(external_url_scope(), url);
    // Ends the test on an unexpected success, so that error() is read only from a failed status.
    ASSERT_FALSE(status.ok()) << url;
    EXPECT_EQ(status.error(), std::string("Not allowed to open url ") + url);
  }
}

TEST(UrlScope, ADenyMatchWinsOverAnAllowMatch) {
  const std::string_view allow[] = {"https://*"};
  // The bad.example address matches both lists, so only the order of precedence can refuse it.
  const std::string_view deny[] = {"https://bad.example/*"};
  const UrlScope scope{allow, deny};
  EXPECT_TRUE(check_url_scope(scope, "https://good.example/").ok());
  EXPECT_FALSE(check_url_scope(scope, "https://bad.example/x").ok());
}

}  // namespace
}  // namespace vellmoor
