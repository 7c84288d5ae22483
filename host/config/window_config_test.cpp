/*
 * Checks the reading of window options from JSON text through to the finished WindowConfig, and
 * the lookup of key spellings beside it. Most tests go through the helper read, which parses
 * strictly and then calls read_window_config, so an error from either step arrives the same way.
 * Tables of cases pin the exact error texts, and the key list is written out here apart from the
 * reader's own table, so that a change to either side shows as a failure.
 */
#include "config/window_config.h"

#include <gtest/gtest.h>

#include <limits>

#include <nlohmann/json.hpp>

#include "base/json_strict.h"

namespace vellmoor {
namespace {

using nlohmann::json;

// The refusal of one spelling given twice, as in two "width" keys, comes from the parser: a parsed
// object could no longer show it to the reader.
Result<WindowConfig> read(const char* text) {
  auto options = parse_json_strict(text);
  if (!options) return Error{options.error()};
  return read_window_config(*options);
}

// Pins the defaults a window gets when its options say nothing. A changed initializer in
// WindowConfig for one of these fields fails here.
TEST(WindowConfig, AnEmptyObjectGivesTheDefaults) {
  auto config = read("{}");
  // Stops the test on a failed read, since the lines below reach into the config.
  ASSERT_TRUE(config.ok()) << config.error();
  EXPECT_EQ(config->label, "main");
  EXPECT_EQ(config->url, "index.html");
  EXPECT_EQ(config->width, 800);
  EXPECT_EQ(config->height, 600);
  EXPECT_FALSE(config->center);
  EXPECT_FALSE(config->min_width.has_value());
  EXPECT_TRUE(config->resizable && config->decorations && config->focus && config->visible);
  EXPECT_TRUE(config->shadow && config->general_autofill_enabled && config->allow_link_preview);
  EXPECT_FALSE(config->fullscreen || config->incognito || config->always_on_top);
  EXPECT_EQ(config->title_bar_style, "visible");
  EXPECT_EQ(config->scroll_bar_style, ScrollBarStyle::Default);
  EXPECT_FALSE(config->devtools.has_value());
  EXPECT_FALSE(config->background_color.has_value());
}

// Mixes camel, kebab and snake case in one object, as the spelling is matched key by key and need
// not be the same throughout.
TEST(WindowConfig, ReadsTheGameWindowOptionsInEitherSpelling) {
  auto config = read(R"({"label": "game", "url": "https://vellmoor.example/play",
      "title": "Vellmoor", "width": 1280, "height": 800, "min-width": 900,
      "minHeight": 600, "center": true, "fullscreen": false,
      "disable_input_accessory_view": true, "always-on-top": true})");
  ASSERT_TRUE(config.ok()) << config.error();
  EXPECT_EQ(config->label, "game");
  EXPECT_EQ(config->url, "https://vellmoor.example/play");
  EXPECT_EQ(config->width, 1280);
  EXPECT_EQ(config->min_width, 900);
  EXPECT_EQ(config->min_height, 600);
  EXPECT_TRUE(config->center);
  EXPECT_TRUE(config->always_on_top);
  EXPECT_TRUE(config->disable_input_accessory_view);
}

// One value for each converter that takes more than a plain number, text or boolean, with a null
// for an optional field.
TEST(WindowConfig, ReadsTheStructuredValues) {
  auto config = read(R"({"backgroundColor": "#141210", "preventOverflow": {"width": 4, "height": 8},
      "trafficLightPosition": {"x": 1, "y": 2}, "theme": "DARK", "backgroundThrottling": "suspend",
      "scrollBarStyle": "fluentOverlay", "windowEffects": {"effects": []},
      "dataStoreIdentifier": [0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,255], "devtools": null})");
  ASSERT_TRUE(config.ok()) << config.error();
  // Hex 14, 12 and 10 are 20, 18 and 16; the alpha of 255 is filled in because the text has only
  // three pairs.
  EXPECT_EQ(config->background_color, (Color{20, 18, 16, 255}));
  EXPECT_EQ(config->prevent_overflow, PreventOverflow(Margin{4, 8}));
  EXPECT_EQ(config->traffic_light_position, (Position{1, 2}));
  EXPECT_TRUE(config->dark_theme(false));
  EXPECT_EQ(config->background_throttling, BackgroundThrottling::Suspend);
  EXPECT_EQ(config->scroll_bar_style, ScrollBarStyle::FluentOverlay);
  // The effects are kept as the library's compact dump, so the space after the colon is gone.
  EXPECT_EQ(config->window_effects, R"({"effects":[]})");
  // The last byte is the largest one accepted, and its place shows that the order is kept.
  EXPECT_EQ((*config->data_store_identifier)[15], 255);
  EXPECT_FALSE(config->devtools.has_value());
  // The array form, here with an alpha of its own.
  EXPECT_EQ(read(R"({"backgroundColor": [1, 2, 3, 4]})")->background_color, (Color{1, 2, 3, 4}));
}

TEST(WindowConfig, TheThemeDecidesTheTitleBarAndWithoutOneTheSystemDoes) {
  struct Case {
    const char* options;
    bool system_dark, dark;
  };
  // Where a theme is given, the system setting is the opposite of the expected result, so a reader
  // that ignored the theme would fail. An empty text still counts as a theme and gives light; null
  // counts as none and leaves the choice to the system.
  const Case cases[] = {
      {R"({"theme": "dark"})", false, true},
      {R"({"theme": "DaRk"})", false, true},
      {R"({"theme": "light"})", true, false},
      {R"({"theme": "dark "})", true, false},
      {R"({"theme": ""})", true, false},
      {R"({})", true, true},
      {R"({})", false, false},
      {R"({"theme": null})", true, true},
      {R"({"theme": null})", false, false},
  };
  for (const Case& c : cases) {
    auto config = read(c.options);
    ASSERT_TRUE(config.ok()) << c.options;
    EXPECT_EQ(config->dark_theme(c.system_dark), c.dark) << c.options << " " << c.system_dark;
  }
}

// Each text is compared whole, so rewording an error in the reader means changing it here too.
// Keys are read in sorted order: "window-classname" comes before "windowClassname" and is refused
// as unknown before the valid one is reached, and "min-width" is taken first, which makes
// "minWidth" the duplicate.
TEST(WindowConfig, RefusalsNameTheKey) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"colour": "red"})", "unknown key `colour`"},
      {R"({"windowClassname": "a", "window-classname": "b"})", "unknown key `window-classname`"},
      {R"({"minWidth": 1, "min-width": 2})",
       "duplicate key `minWidth` (also given as `min-width`)"},
      {R"({"width": 1, "width": 2})", "duplicate key `width`"},
      {R"({"width": "wide"})", "invalid type for key `width`: expected a number, found a text"},
      {R"({"center": 1})", "invalid type for key `center`: expected a boolean, found a number"},
      {R"({"label": null})", "invalid type for key `label`: expected a text, found null"},
      {R"({"backgroundColor": [256, 0, 0]})",
       "invalid type for key `backgroundColor`: expected a colour ([r, g, b], [r, g, b, a] or "
       "\"#rrggbb[aa]\"), found an array"},
      {R"({"scrollBarStyle": "thin"})",
       "invalid type for key `scrollBarStyle`: expected one of \"default\", \"fluentOverlay\", "
       "found a text"},
      {"[]", "invalid type: expected an object of window options, found an array"},
  };
  for (const auto& [text, error] : cases) {
    auto config = read(text);
    ASSERT_FALSE(config.ok()) << text;
    EXPECT_EQ(config.error(), error) << text;
  }
}

// Both ends of each range are accepted and the nearest step past them is refused: 32767 reads,
// 32767.5 does not. The errors repeat the key in the spelling used, so "min-width" is not turned
// into "minWidth".
TEST(WindowConfig, SizesAndPositionsOutsideWhatAWindowCanTakeAreRefused) {
  struct Case {
    const char* options;
    const char* error;  // nullptr: read
  };
  // In the last row "height" sorts before "width" and "x", so its range error ends the reading
  // before the wrong type of "x" is seen.
  const Case cases[] = {
      {R"({"width": 0, "height": 32767, "minWidth": 0.4, "maxHeight": 32767})", nullptr},
      {R"({"x": -32767, "y": 32767, "minHeight": null, "max-width": null})", nullptr},
      {R"({"x": -1280.5, "y": -1})", nullptr},
      {R"({"height": -5})",
       "invalid value for key `height`: expected a size from 0 to 32767, found -5"},
      {R"({"width": -0.5})",
       "invalid value for key `width`: expected a size from 0 to 32767, found -0.5"},
      {R"({"width": 32767.5})",
       "invalid value for key `width`: expected a size from 0 to 32767, found 32767.5"},
      {R"({"height": 1e300})",
       "invalid value for key `height`: expected a size from 0 to 32767, found 1e+300"},
      {R"({"min-width": -1})",
       "invalid value for key `min-width`: expected a size from 0 to 32767, found -1"},
      {R"({"minHeight": 40000})",
       "invalid value for key `minHeight`: expected a size from 0 to 32767, found 40000"},
      {R"({"maxWidth": -2147483648})",
       "invalid value for key `maxWidth`: expected a size from 0 to 32767, found -2147483648"},
      {R"({"max-height": -3})",
       "invalid value for key `max-height`: expected a size from 0 to 32767, found -3"},
      {R"({"x": -32768})",
       "invalid value for key `x`: expected a position from -32767 to 32767, found -32768"},
      {R"({"y": 18446744073709551615})",
       "invalid value for key `y`: expected a position from -32767 to 32767, found "
       "18446744073709551615"},
      {R"({"width": 800, "height": -600, "x": "left"})",
       "invalid value for key `height`: expected a size from 0 to 32767, found -600"},
  };
  for (const auto& c : cases) {
    auto config = read(c.options);
    if (!c.error) {
      EXPECT_TRUE(config.ok()) << c.options << ": " << config.error();
    } else {
      ASSERT_FALSE(config.ok()) << c.options;
      EXPECT_EQ(config.error(), c.error) << c.options;
    }
  }
  // Numbers that JSON text cannot carry, but a value built in code can.
  for (double odd :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity()}) {
    // The three keys cover a plain size, an optional size and an optional position. Only the
    // refusal is checked, not its text, in which the JSON library writes such numbers as null.
    for (const char* key : {"width", "minHeight", "x"})
      EXPECT_FALSE(read_window_config(json{{key, odd}}).ok()) << key << " " << odd;
  }
}

// Every key of the window options, as the file format names them. Each is accepted as written
// and, but for "windowClassname", in kebab case; "disableInputAccessoryView" also in snake case.
TEST(WindowConfig, AcceptsEveryKeyOfTheFormatInItsSpellingsAndNothingElse) {
  // A row lost or misspelt in the reader's table fails against this list. A new option needs a
  // line here to be covered.
  constexpr std::string_view kKeys[] = {
      "label",
      "create",
      "url",
      "userAgent",
      "dragDropEnabled",
      "center",
      "x",
      "y",
      "width",
      "height",
      "minWidth",
      "minHeight",
      "maxWidth",
      "maxHeight",
      "preventOverflow",
      "resizable",
      "maximizable",
      "minimizable",
      "closable",
      "title",
      "fullscreen",
      "focus",
      "focusable",
      "transparent",
      "maximized",
      "visible",
      "decorations",
      "alwaysOnBottom",
      "alwaysOnTop",
      "visibleOnAllWorkspaces",
      "contentProtected",
      "skipTaskbar",
      "windowClassname",
      "noRedirectionBitmap",
      "theme",
      "titleBarStyle",
      "hiddenTitle",
      "acceptFirstMouse",
      "tabbingIdentifier",
      "trafficLightPosition",
      "additionalBrowserArgs",
      "shadow",
      "windowEffects",
      "incognito",
      "parent",
      "proxyUrl",
      "zoomHotkeysEnabled",
      "browserExtensionsEnabled",
      "useHttpsScheme",
      "devtools",
      "backgroundColor",
      "backgroundThrottling",
      "javascriptDisabled",
      "allowLinkPreview",
      "disableInputAccessoryView",
      "dataDirectory",
      "dataStoreIdentifier",
      "scrollBarStyle",
      "limitNavigationsToAppBoundDomains",
      "activityName",
      "createdByActivityName",
      "requestedBySceneIdentifier",
      "generalAutofillEnabled",
  };
  // Converts the names on its own rather than through the reader, so a mistake in the reader's
  // conversion cannot hide itself. The cast is needed because the sum is an int, which a braced
  // list will not narrow to char.
  auto kebab = [](std::string_view camel) {
    std::string text;
    for (char c : camel) {
      if (c >= 'A' && c <= 'Z')
        text += {'-', static_cast<char>(c - 'A' + 'a')};
      else
        text += c;
    }
    return text;
  };
  for (std::string_view key : kKeys) {
    // The name from the format must come back unchanged, as it is the form that the other
    // spellings are mapped to.
    EXPECT_EQ(window_option_key(key), key);
    const std::string other = kebab(key);
    // Names without capitals, such as "label", have no second spelling to try.
    if (other == key) continue;
    EXPECT_EQ(window_option_key(other),
              key == "windowClassname" ? std::nullopt : std::optional<std::string_view>(key))
        << other;
  }
  EXPECT_EQ(window_option_key("disable_input_accessory_view"), "disableInputAccessoryView");
  // Near misses: a capital, snake case on a key that has no such alias, a lost capital, the kebab
  // form that "windowClassname" goes without, and a trailing space.
  for (std::string_view unknown : {"", "Label", "min_width", "minwidth", "window-classname", "x "})
    EXPECT_EQ(window_option_key(unknown), std::nullopt) << unknown;
}

// Pins the launcher's own window, which is built in code and not read from JSON. Its size of 1180
// by 740 lies above its minimum of 900 by 600, and no maximum width is set.
TEST(WindowConfig, TheMainWindowDiffersFromTheDefaultsOnlyWhereItMust) {
  WindowConfig main = main_window_config();
  EXPECT_EQ(main.label, "main");
  EXPECT_EQ(main.url, "index.html");
  EXPECT_EQ(main.title, "Vellmoor Launcher");
  EXPECT_EQ(main.width, 1180);
  EXPECT_EQ(main.height, 740);
  EXPECT_EQ(main.min_width, 900);
  EXPECT_EQ(main.min_height, 600);
  EXPECT_TRUE(main.center);
  EXPECT_EQ(main.background_color, (Color{20, 18, 16, 255}));
  EXPECT_TRUE(main.create && main.resizable && main.maximizable && main.closable);
  EXPECT_FALSE(main.max_width.has_value());
}

}  // namespace
}  // namespace vellmoor
