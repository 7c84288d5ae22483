// Any JSON text, read as window options the way a bridge call's arguments are read (the strict
// parser first), gives a record or an error text that names the key it refused between
// backquotes; only options that are no object at all get a text without a key. A record that
// is read holds only sizes and positions a window can take.
//
// Which spellings are accepted comes from the reader's own key table (window_option_key); the
// unit tests hold that table against the written-out list of keys.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/json_strict.h"
#include "config/window_config.h"
#include "config/window_geometry.h"
#include "fuzz_check.h"

namespace vellmoor {
namespace {

using fuzz::require;
using nlohmann::json;

bool names_key_of(const std::string& error, const json& options) {
  for (const auto& [key, value] : options.items())
    if (error.find("`" + key + "`") != std::string::npos) return true;
  return false;
}

// The keys that hold sizes and positions, and whether each is a size.
const std::map<std::string, bool, std::less<>> kPixelKeys = {
    {"x", false},       {"y", false},        {"width", true},    {"height", true},
    {"minWidth", true}, {"minHeight", true}, {"maxWidth", true}, {"maxHeight", true}};

// The window system's own ranges (config/window_geometry.h).
bool fits_window(const json& value, bool size) {
  if (value.is_null()) return true;
  const double pixels = value.get<double>();
  return size ? is_window_size(pixels) : is_window_position(pixels);
}

// What reaches the window system lies within the range whatever the options said.
void check_geometry(const WindowConfig& config) {
  auto size = [](double value) { return is_window_size(value); };
  auto optional_size = [&](const std::optional<double>& value) { return !value || size(*value); };
  auto position = [](const std::optional<double>& value) {
    return !value || is_window_position(*value);
  };
  require(size(config.width) && size(config.height), "the size of a read record fits a window");
  require(optional_size(config.min_width) && optional_size(config.min_height) &&
              optional_size(config.max_width) && optional_size(config.max_height),
          "the smallest and largest sizes of a read record fit a window");
  require(position(config.x) && position(config.y), "the position of a read record is on a screen");
}

// The keys the launcher page sends, taken over as given when the record is read.
void check_copied(const json& options, const WindowConfig& config) {
  auto given = [&](const char* key) { return options.contains(key); };
  if (given("label")) require(config.label == options["label"], "label taken over");
  if (given("url")) require(config.url == options["url"], "url taken over");
  if (given("title")) require(config.title == options["title"], "title taken over");
  if (given("width")) require(config.width == options["width"].get<double>(), "width taken over");
  if (given("height"))
    require(config.height == options["height"].get<double>(), "height taken over");
  if (given("center")) require(config.center == options["center"], "center taken over");
  if (given("fullscreen"))
    require(config.fullscreen == options["fullscreen"], "fullscreen taken over");
}

}  // namespace
}  // namespace vellmoor

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vellmoor;
  auto parsed = parse_json_strict(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!parsed) return 0;
  const json& options = *parsed;

  auto config = read_window_config(options);
  if (!options.is_object()) {
    require(!config.ok(), "options that are no object are refused");
    require(config.error().starts_with("invalid type: expected an object"),
            "the refusal of a non-object says what was expected");
    return 0;
  }

  if (config) {
    std::map<std::string, std::string> fields;
    for (const auto& [key, value] : options.items()) {
      const auto field = window_option_key(key);
      require(field.has_value(), "a record is read only from accepted keys");
      require(fields.emplace(std::string(*field), key).second, "no key is taken in two spellings");
    }
    check_copied(options, *config);
    check_geometry(*config);
    return 0;
  }

  const std::string& error = config.error();
  require(names_key_of(error, options), "the refusal names one of the given keys in backquotes");
  if (error.starts_with("unknown key `")) {
    const std::string key = error.substr(13, error.size() - 14);
    require(options.contains(key) && !window_option_key(key), "an unknown key is unknown");
  } else if (error.starts_with("duplicate key `")) {
    const auto also = error.find("` (also given as `");
    require(also != std::string::npos && error.ends_with("`)"), "the duplicate text's form");
    const std::string key = error.substr(15, also - 15);
    const std::string other = error.substr(also + 18, error.size() - also - 20);
    const auto field = window_option_key(key);
    require(field && field == window_option_key(other) && key != other,
            "a duplicate is one key in two spellings");
  } else if (error.starts_with("invalid value for key `")) {
    const std::string key = error.substr(23, error.find('`', 23) - 23);
    const auto field = window_option_key(key);
    const auto pixels = kPixelKeys.find(field.value_or(""));
    require(pixels != kPixelKeys.end(), "only sizes and positions are refused for their value");
    require(options[key].is_number() && !fits_window(options[key], pixels->second),
            "a size or position is refused only when it is out of range");
  } else {
    require(error.starts_with("invalid type for key `"), "the refusal is one of four kinds");
  }
  return 0;
}
