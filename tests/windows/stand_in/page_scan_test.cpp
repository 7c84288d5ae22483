// What the stand-in makes a page load: the scanners read markup the way a parser finds what to
// load, so a page's sub-resources are neither missed nor invented, and filters match whole
// addresses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "glob.h"
#include "page_scan.h"

namespace stand_in {
namespace {

constexpr auto kScript = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_SCRIPT;
constexpr auto kStylesheet = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_STYLESHEET;
constexpr auto kImage = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_IMAGE;
constexpr auto kFont = COREWEBVIEW2_WEB_RESOURCE_CONTEXT_FONT;

// Rows list `found` in the order the references stand in the text. Vectors compare element by
// element, so a scanner that returns the right references in another order fails the row.
struct Case {
  const char* name;
  std::string text;
  std::vector<Subresource> found;
};

// The first row covers upper-case tags and attributes along with bare, single-quoted and
// double-quoted values. Rows with an empty list check that nothing is invented: an icon, a
// preload, a data: address and a lone fragment must all yield no entry. The `&amp;` row expects
// the decoded address, with a plain `&`.
TEST(PageScan, HtmlLoadsScriptsImagesAndStylesheetsOnly) {
  const Case cases[] = {
      {"each kind, quoted either way and bare",
       R"(<LINK REL=stylesheet HREF=a.css><img alt="" src='i.png'><script src="s.js"></script>)",
       {{"a.css", kStylesheet}, {"i.png", kImage}, {"s.js", kScript}}},
      {"a rel list naming stylesheet among others",
       R"(<link rel="alternate stylesheet" href="b.css">)",
       {{"b.css", kStylesheet}}},
      {"links that load no stylesheet",
       R"(<link rel="icon" href="f.ico"><link rel=preload href=p.css>)",
       {}},
      {"a comment hides its tags",
       R"(<!-- <img src="hidden.png"> --><img src="shown.png">)",
       {{"shown.png", kImage}}},
      {"a script's own text holds no tags",
       R"(<script>document.write('<img src="x.png">')</script><img src="y.png">)",
       {{"y.png", kImage}}},
      {"inline data and fragments load nothing",
       R"(<img src="data:image/png;base64,AA"><img src="#a">)",
       {}},
      {"character references in an address",
       R"(<img src="pic.png?a=1&amp;b=2">)",
       {{"pic.png?a=1&b=2", kImage}}},
      {"a > inside a quoted value does not end the tag",
       R"(<img alt="a > b" src="z.png">)",
       {{"z.png", kImage}}},
  };
  // Equality covers the context as well as the reference, so the right address filed under the
  // wrong kind fails too. EXPECT rather than ASSERT lets the remaining rows run after a failure,
  // and the name says which row it was.
  for (const Case& c : cases) EXPECT_EQ(html_subresources(c.text), c.found) << c.name;
}

// The first row also checks that `format("truetype")` is not taken for an address, that `URL(`
// matches in any case with blanks inside the brackets, and that the font context ends with its
// block, since the later `bg.webp` is an image.
TEST(PageScan, CssLoadsFontsInFontFacesAndImagesElsewhere) {
  const Case cases[] = {
      {"a font face and a background",
       "@font-face { src: url(\"f.ttf\") format(\"truetype\"); }\n"
       "body { background: URL( 'bg.webp' ) }",
       {{"f.ttf", kFont}, {"bg.webp", kImage}}},
      {"a comment hides its address",
       "/* url(old.png) */ a { background: url(new.png) }",
       {{"new.png", kImage}}},
      {"inline data loads nothing", "a { background: url(data:image/png;base64,AA) }", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(css_subresources(c.text), c.found) << c.name;
}

// A `*` may stand for nothing, as in the address that ends right after the host's slash, while `?`
// stands for exactly one character, so `?.js` takes `b.js` but not `bc.js`. The pattern must reach
// both ends of the address: `*.png` fails on `b.png?x` because `?x` is left over.
TEST(Glob, MatchesWholeAddresses) {
  const struct {
    const char* pattern;
    const char* address;
    bool matches;
  } cases[] = {
      {"http://vellmoor.localhost/*", "http://vellmoor.localhost/img/logo.png", true},
      {"http://vellmoor.localhost/*", "http://vellmoor.localhost/", true},
      {"http://vellmoor.localhost/*", "http://vellmoor.localhost.example/x", false},
      {"http://vellmoor.localhost/*", "https://vellmoor.localhost/x", false},
      {"*.png", "http://a/b.png", true},
      {"*.png", "http://a/b.png?x", false},
      {"http://a/?.js", "http://a/b.js", true},
      {"http://a/?.js", "http://a/bc.js", false},
      {"*a*b*", "xxaxxbxx", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(glob_matches(c.pattern, c.address), c.matches) << c.pattern << " " << c.address;
}

}  // namespace
}  // namespace stand_in
