// The settings of one window and its web view, and the reading of them from JSON window options.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json_fwd.hpp>

#include "base/result.h"

namespace vellmoor {

struct Color {
  std::uint8_t red = 0, green = 0, blue = 0, alpha = 255;
  bool operator==(const Color&) const = default;
};

struct Margin {
  std::int64_t width = 0, height = 0;
  bool operator==(const Margin&) const = default;
};

struct Position {
  double x = 0, y = 0;
  bool operator==(const Position&) const = default;
};

// true/false, or a margin kept free around the window inside the work area.
using PreventOverflow = std::variant<bool, Margin>;

enum class BackgroundThrottling { Disabled, Suspend, Throttle };
enum class ScrollBarStyle { Default, FluentOverlay };

inline constexpr const char* kDefaultWindowTitle = "Vellmoor";

struct WindowConfig {
  std::string label = "main";
  bool create = true;
  std::string url = "index.html";
  std::optional<std::string> user_agent;
  bool drag_drop_enabled = true;
  bool center = false;
  std::optional<double> x, y;
  double width = 800, height = 600;
  std::optional<double> min_width, min_height, max_width, max_height;
  std::optional<PreventOverflow> prevent_overflow;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  std::string title = kDefaultWindowTitle;
  bool fullscreen = false;
  bool focus = true;
  bool focusable = true;
  bool transparent = false;
  bool maximized = false;
  bool visible = true;
  bool decorations = true;
  bool always_on_bottom = false;
  bool always_on_top = false;
  bool visible_on_all_workspaces = false;
  bool content_protected = false;
  bool skip_taskbar = false;
  std::optional<std::string> window_classname;
  bool no_redirection_bitmap = false;
  std::optional<std::string> theme;
  std::string title_bar_style = "visible";
  bool hidden_title = false;
  bool accept_first_mouse = false;
  std::optional<std::string> tabbing_identifier;
  std::optional<Position> traffic_light_position;
  std::optional<std::string> additional_browser_args;
  bool shadow = true;
  std::optional<std::string> window_effects;  // the JSON text as given; no effect on this platform
  bool incognito = false;
  std::optional<std::string> parent;
  std::optional<std::string> proxy_url;
  bool zoom_hotkeys_enabled = false;
  bool browser_extensions_enabled = false;
  bool use_https_scheme = false;
  std::optional<bool> devtools;
  std::optional<Color> background_color;
  std::optional<BackgroundThrottling> background_throttling;
  bool javascript_disabled = false;
  bool allow_link_preview = true;
  bool disable_input_accessory_view = false;
  std::optional<std::string> data_directory;
  std::optional<std::array<std::uint8_t, 16>> data_store_identifier;
  ScrollBarStyle scroll_bar_style = ScrollBarStyle::Default;
  bool limit_navigations_to_app_bound_domains = false;
  std::optional<std::string> activity_name;
  std::optional<std::string> created_by_activity_name;
  std::optional<std::string> requested_by_scene_identifier;
  bool general_autofill_enabled = true;

  // Whether the window's title bar is dark: `theme` "dark" in any letter case is, any other text
  // is light, and without a theme the system's light or dark setting for apps decides.
  bool dark_theme(bool system_dark) const;
};

// Reads window options. Every key is optional; the first unknown key, key given twice (also in
// two spellings) or value of the wrong type ends the reading with a text that names the key.
Result<WindowConfig> read_window_config(const nlohmann::json& options);

// The key an accepted spelling stands for ("min-width" -> "minWidth"), or nothing for a key
// the reader does not know.
std::optional<std::string_view> window_option_key(std::string_view spelling);

// The one window the launcher opens by itself.
WindowConfig main_window_config();

}  // namespace vellmoor
