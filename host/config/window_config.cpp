/*
 * Turns a JSON object of window options into a WindowConfig. read_window_config looks up each key
 * in the table kKeys, whose entry holds a reader made for one member of the struct; that reader
 * picks the Convert specialization for the member's type and writes the value straight into the
 * config. Options that are not given keep the struct's defaults. The first error ends the reading
 * and the half-filled config is dropped, so a caller gets either a whole config or a text about
 * one key.
 */
#include "config/window_config.h"

#include <algorithm>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/ascii.h"
#include "config/window_geometry.h"

namespace vellmoor {

using nlohmann::json;

namespace {

// Converting one JSON value into a field's type; false when the value has the wrong form.
// Fields that may be "none" accept null.
template <class T>
struct Convert;

// Nothing is coerced: 0, 1 and "true" are refused, so a page's slip shows up as an error instead
// of a setting it did not mean.
template <>
struct Convert<bool> {
  static constexpr const char* kWant = "a boolean";
  static bool from(const json& v, bool& out) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
  }
};

template <>
struct Convert<double> {
  static constexpr const char* kWant = "a number";
  // Integers pass as well as fractions, so 800 and 800.5 both read. The range is not judged here;
  // read_pixels does that for sizes and positions.
  static bool from(const json& v, double& out) {
    if (!v.is_number()) return false;
    out = v.get<double>();
    return true;
  }
};

template <>
struct Convert<std::string> {
  static constexpr const char* kWant = "a text";
  static bool from(const json& v, std::string& out) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
  }
};

// Takes whole numbers from 0 to 255. A number written as 1.0 is a floating value in the JSON
// library and is refused. The range is checked on the wide type, since a cast first would turn 256
// into 0.
bool byte_of(const json& v, std::uint8_t& out) {
  if (!v.is_number_integer()) return false;
  auto n = v.get<std::int64_t>();
  if (n < 0 || n > 255) return false;
  out = static_cast<std::uint8_t>(n);
  return true;
}

// Reads two characters without checking the length, so the caller must pass at least two. "14"
// gives 1 * 16 + 4 = 20.
bool hex_byte(std::string_view two, std::uint8_t& out) {
  int high = hex_digit_value(two[0]), low = hex_digit_value(two[1]);
  if (high < 0 || low < 0) return false;
  out = static_cast<std::uint8_t>(high * 16 + low);
  return true;
}

template <>
struct Convert<Color> {
  static constexpr const char* kWant = "a colour ([r, g, b], [r, g, b, a] or \"#rrggbb[aa]\")";
  static bool from(const json& v, Color& out) {
    // Both forms fill this list. A value that is neither an array nor a text leaves it empty, and
    // the count check below refuses it along with arrays of the wrong length.
    std::vector<std::uint8_t> parts;
    std::uint8_t part = 0;
    if (v.is_array()) {
      for (const auto& item : v) {
        if (!byte_of(item, part)) return false;
        parts.push_back(part);
      }
    } else if (v.is_string()) {
      auto text = v.get<std::string>();
      // Seven or nine characters are the '#' and three or four pairs, so the loop below hands
      // hex_byte a full pair at each step.
      if (text.empty() || text[0] != '#' || (text.size() != 7 && text.size() != 9)) return false;
      for (std::size_t i = 1; i < text.size(); i += 2) {
        if (!hex_byte(std::string_view(text).substr(i, 2), part)) return false;
        parts.push_back(part);
      }
    }
    if (parts.size() != 3 && parts.size() != 4) return false;
    // Without a fourth part the colour is opaque: "#141210" becomes 20, 18, 16 with alpha 255.
    out = Color{parts[0], parts[1], parts[2], parts.size() == 4 ? parts[3] : std::uint8_t{255}};
    return true;
  }
};

template <>
struct Convert<PreventOverflow> {
  static constexpr const char* kWant = "a boolean or a margin {\"width\", \"height\"}";
  static bool from(const json& v, PreventOverflow& out) {
    if (v.is_boolean()) {
      out = v.get<bool>();
      return true;
    }
    // Size two with both names present rules out extra keys. The contains checks must come first,
    // because reading a missing key from a const json object is undefined behaviour.
    if (!v.is_object() || v.size() != 2 || !v.contains("width") || !v.contains("height") ||
        !v["width"].is_number_integer() || !v["height"].is_number_integer())
      return false;
    out = Margin{v["width"].get<std::int64_t>(), v["height"].get<std::int64_t>()};
    return true;
  }
};

template <>
struct Convert<Position> {
  static constexpr const char* kWant = "a position {\"x\", \"y\"}";
  static bool from(const json& v, Position& out) {
    // Same exact-shape rule and same order of checks as for the margin, but fractions are allowed
    // here.
    if (!v.is_object() || v.size() != 2 || !v.contains("x") || !v.contains("y") ||
        !v["x"].is_number() || !v["y"].is_number())
      return false;
    out = Position{v["x"].get<double>(), v["y"].get<double>()};
    return true;
  }
};

template <>
struct Convert<std::array<std::uint8_t, 16>> {
  static constexpr const char* kWant = "16 bytes";
  static bool from(const json& v, std::array<std::uint8_t, 16>& out) {
    // Bytes go straight into `out`, so a bad one at index 5 leaves the first five written. The
    // optional wrapper below passes in a temporary, which keeps such a partial result out of the
    // config.
    if (!v.is_array() || v.size() != 16) return false;
    for (std::size_t i = 0; i < 16; ++i)
      if (!byte_of(v[i], out[i])) return false;
    return true;
  }
};

// Texts from a fixed set of names.
template <class E>
struct Names;
template <>
struct Names<BackgroundThrottling> {
  static constexpr std::pair<const char*, BackgroundThrottling> kValues[] = {
      {"disabled", BackgroundThrottling::Disabled},
      {"suspend", BackgroundThrottling::Suspend},
      {"throttle", BackgroundThrottling::Throttle}};
  static constexpr const char* kWant = "one of \"disabled\", \"suspend\", \"throttle\"";
};
template <>
struct Names<ScrollBarStyle> {
  static constexpr std::pair<const char*, ScrollBarStyle> kValues[] = {
      {"default", ScrollBarStyle::Default}, {"fluentOverlay", ScrollBarStyle::FluentOverlay}};
  static constexpr const char* kWant = "one of \"default\", \"fluentOverlay\"";
};

// Serves each enum that has a Names specialization; an enum without one fails to compile. Names
// match in their exact letter case, so "Suspend" is refused.
template <class E>
requires std::is_enum_v<E>
struct Convert<E> {
  static constexpr const char* kWant = Names<E>::kWant;
  static bool from(const json& v, E& out) {
    if (!v.is_string()) return false;
    for (const auto& [name, value] : Names<E>::kValues) {
      if (v.get<std::string>() == name) {
        out = value;
        return true;
      }
    }
    return false;
  }
};

// Adds null to whatever T accepts: null empties the field, and anything else must convert as T.
// The wanted form in the error text is T's own and does not mention null.
template <class T>
struct Convert<std::optional<T>> {
  static constexpr const char* kWant = Convert<T>::kWant;
  static bool from(const json& v, std::optional<T>& out) {
    if (v.is_null()) {
      out.reset();
      return true;
    }
    // Converting into a temporary leaves `out` as it was when the value is refused.
    T inner{};
    if (!Convert<T>::from(v, inner)) return false;
    out = std::move(inner);
    return true;
  }
};

// The default branch covers signed, unsigned and floating numbers, which the JSON library keeps as
// separate types.
const char* json_kind(const json& v) {
  switch (v.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a boolean";
    case json::value_t::string:
      return "a text";
    case json::value_t::array:
      return "an array";
    case json::value_t::object:
      return "an object";
    default:
      return "a number";
  }
}

using FieldReader = Status (*)(const json&, WindowConfig&, std::string_view key);

// The member is a template argument, so each field gets its own function with one common
// signature, and a plain pointer to it fits in the key table. The error names the key as the
// caller spelled it, not as the table does.
template <auto Member>
Status read_field(const json& value, WindowConfig& config, std::string_view key) {
  using T = std::remove_cvref_t<decltype(config.*Member)>;
  if (!Convert<T>::from(value, config.*Member))
    return Error{"invalid type for key `" + std::string(key) + "`: expected " + Convert<T>::kWant +
                 ", found " + json_kind(value)};
  return ok_status();
}

// Sizes and positions: a number, and one inside the range a window can take. Anything else
// ends the reading, so a window is made with the sizes the page asked for or not at all.
enum class Pixels { Size, Position };

// Reads the value as any other field first, so a wrong type gets the type error, and only then
// checks the range. The field already holds the number when the range check fails, which does no
// harm because read_window_config drops the config on an error.
template <auto Member, Pixels Kind>
Status read_pixels(const json& value, WindowConfig& config, std::string_view key) {
  if (auto read = read_field<Member>(value, config, key); !read) return read;
  const auto& field = config.*Member;
  double pixels = 0;
  // Width and height are plain doubles, while the other sizes and positions are optional. The
  // branch is settled at compile time, as `*field` would not compile for a double.
  if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, double>) {
    pixels = field;
  } else {
    // A null has just emptied the field, so there is no number to check.
    if (!field) return ok_status();
    pixels = *field;
  }
  if (Kind == Pixels::Size ? is_window_size(pixels) : is_window_position(pixels))
    return ok_status();
  const std::string limit = std::to_string(kMaxWindowPixels);
  const std::string range = Kind == Pixels::Size ? "a size from 0 to " + limit
                                                 : "a position from -" + limit + " to " + limit;
  return Error{"invalid value for key `" + std::string(key) + "`: expected " + range + ", found " +
               value.dump()};
}

// Window effects have no meaning here; any object is kept as its JSON text.
Status read_effects(const json& value, WindowConfig& config, std::string_view key) {
  // The member is an optional text, so read_field would accept only a JSON text here; this reader
  // takes an object and stores its compact dump instead.
  if (value.is_null()) {
    config.window_effects.reset();
  } else if (value.is_object()) {
    config.window_effects = value.dump();
  } else {
    return Error{"invalid type for key `" + std::string(key) + "`: expected an object, found " +
                 json_kind(value)};
  }
  return ok_status();
}

// The defaults let a table row give just a name and a reader; only rows with unusual spellings set
// the rest.
struct KeySpec {
  const char* name;  // lower camel case
  FieldReader read;
  bool kebab_alias = true;            // also accepted in kebab case
  const char* extra_alias = nullptr;  // one more accepted spelling
};

#define FIELD(name, member)                  \
  KeySpec {                                  \
    name, &read_field<&WindowConfig::member> \
  }
#define PIXELS(name, member, kind)                          \
  KeySpec {                                                 \
    name, &read_pixels<&WindowConfig::member, Pixels::kind> \
  }

// One row for each option. The address of a row also serves as the option's identity when
// duplicates are looked for, so an option must not have two rows, and no spelling may fit two
// rows, as find_key stops at the first. "windowClassname" turns its kebab alias off.
const KeySpec kKeys[] = {
    FIELD("label", label),
    FIELD("create", create),
    FIELD("url", url),
    FIELD("userAgent", user_agent),
    FIELD("dragDropEnabled", drag_drop_enabled),
    FIELD("center", center),
    PIXELS("x", x, Position),
    PIXELS("y", y, Position),
    PIXELS("width", width, Size),
    PIXELS("height", height, Size),
    PIXELS("minWidth", min_width, Size),
    PIXELS("minHeight", min_height, Size),
    PIXELS("maxWidth", max_width, Size),
    PIXELS("maxHeight", max_height, Size),
    FIELD("preventOverflow", prevent_overflow),
    FIELD("resizable", resizable),
    FIELD("maximizable", maximizable),
    FIELD("minimizable", minimizable),
    FIELD("closable", closable),
    FIELD("title", title),
    FIELD("fullscreen", fullscreen),
    FIELD("focus", focus),
    FIELD("focusable", focusable),
    FIELD("transparent", transparent),
    FIELD("maximized", maximized),
    FIELD("visible", visible),
    FIELD("decorations", decorations),
    FIELD("alwaysOnBottom", always_on_bottom),
    FIELD("alwaysOnTop", always_on_top),
    FIELD("visibleOnAllWorkspaces", visible_on_all_workspaces),
    FIELD("contentProtected", content_protected),
    FIELD("skipTaskbar", skip_taskbar),
    KeySpec{"windowClassname", &read_field<&WindowConfig::window_classname>, false},
    FIELD("noRedirectionBitmap", no_redirection_bitmap),
    FIELD("theme", theme),
    FIELD("titleBarStyle", title_bar_style),
    FIELD("hiddenTitle", hidden_title),
    FIELD("acceptFirstMouse", accept_first_mouse),
    FIELD("tabbingIdentifier", tabbing_identifier),
    FIELD("trafficLightPosition", traffic_light_position),
    FIELD("additionalBrowserArgs", additional_browser_args),
    FIELD("shadow", shadow),
    KeySpec{"windowEffects", &read_effects},
    FIELD("incognito", incognito),
    FIELD("parent", parent),
    FIELD("proxyUrl", proxy_url),
    FIELD("zoomHotkeysEnabled", zoom_hotkeys_enabled),
    FIELD("browserExtensionsEnabled", browser_extensions_enabled),
    FIELD("useHttpsScheme", use_https_scheme),
    FIELD("devtools", devtools),
    FIELD("backgroundColor", background_color),
    FIELD("backgroundThrottling", background_throttling),
    FIELD("javascriptDisabled", javascript_disabled),
    FIELD("allowLinkPreview", allow_link_preview),
    KeySpec{"disableInputAccessoryView", &read_field<&WindowConfig::disable_input_accessory_view>,
            true, "disable_input_accessory_view"},
    FIELD("dataDirectory", data_directory),
    FIELD("dataStoreIdentifier", data_store_identifier),
    FIELD("scrollBarStyle", scroll_bar_style),
    FIELD("limitNavigationsToAppBoundDomains", limit_navigations_to_app_bound_domains),
    FIELD("activityName", activity_name),
    FIELD("createdByActivityName", created_by_activity_name),
    FIELD("requestedBySceneIdentifier", requested_by_scene_identifier),
    FIELD("generalAutofillEnabled", general_autofill_enabled),
};

#undef FIELD
#undef PIXELS

// Each capital becomes a dash and its small letter: "minWidth" gives "min-width". A name without
// capitals, such as "url", comes back unchanged.
std::string kebab_case(std::string_view camel) {
  std::string kebab;
  for (char c : camel) {
    if (ascii_lower(c) != c) {
      kebab += '-';
      kebab += ascii_lower(c);
    } else {
      kebab += c;
    }
  }
  return kebab;
}

// Matching is exact, so "Label" and "min_width" find nothing. The result points into the static
// table and stays valid for the whole run.
const KeySpec* find_key(std::string_view key) {
  for (const auto& spec : kKeys) {
    if (key == spec.name) return &spec;
    if (spec.kebab_alias && key == kebab_case(spec.name)) return &spec;
    if (spec.extra_alias && key == spec.extra_alias) return &spec;
  }
  return nullptr;
}

}  // namespace

// The view refers to the table's own name, not to `spelling`, so it may outlive the argument.
std::optional<std::string_view> window_option_key(std::string_view spelling) {
  const KeySpec* spec = find_key(spelling);
  if (!spec) return std::nullopt;
  return std::string_view(spec->name);
}

bool WindowConfig::dark_theme(bool system_dark) const {
  if (!theme) return system_dark;
  // Only the letter case is evened out; spaces count, so "dark " is not dark.
  std::string lower = *theme;
  std::transform(lower.begin(), lower.end(), lower.begin(), ascii_lower);
  return lower == "dark";
}

Result<WindowConfig> read_window_config(const json& options) {
  // Must come before the loop: items() on an array would hand out the indices as keys, and the
  // error would then speak of an unknown key `0`.
  if (!options.is_object())
    return Error{std::string("invalid type: expected an object of window options, found ") +
                 json_kind(options)};
  WindowConfig config;
  // The options met so far, each with the spelling used. A JSON object holds a given spelling
  // once, so what this catches is one option under two spellings.
  std::vector<std::pair<const KeySpec*, std::string>> seen;
  // The JSON library keeps an object's keys sorted, so the first error is the first in that order,
  // not in the order of the text. '-' sorts before 'W', so "min-width" is read before "minWidth"
  // and the latter is reported as the duplicate.
  for (const auto& [key, value] : options.items()) {
    const KeySpec* spec = find_key(key);
    if (!spec) return Error{"unknown key `" + key + "`"};
    for (const auto& [earlier, spelling] : seen)
      if (earlier == spec)
        return Error{"duplicate key `" + key + "` (also given as `" + spelling + "`)"};
    seen.emplace_back(spec, key);
    if (auto read = spec->read(value, config, key); !read) return Error{read.error()};
  }
  return config;
}

}  // namespace vellmoor
