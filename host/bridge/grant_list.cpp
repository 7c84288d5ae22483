/*
 * Decides whether a call is allowed by searching a fixed table of grants, refusing whatever no
 * entry admits. check_grant compares the command name and passes each entry that carries it to
 * admits, which judges the caller's origin and labels. Entries can only add permission: there is
 * no denying entry, so their order has no effect on the outcome. A grant does not supply a handler
 * either; menu_new is granted here, yet host_commands has no such command.
 */
#include "bridge/grant_list.h"

#include <algorithm>
#include <string>

#include "policy/glob.h"

namespace vellmoor {

namespace {

// Every entry's window_patterns span points at this array, so it needs static storage; an array
// local to grant() would be gone once the function returned. The pattern holds no wildcard, so
// "main2" and "Main" do not match it.
constexpr std::string_view kMainWindow[] = {"main"};

// The group comes first here but second in GrantEntry: grant("app", "app_version") gives command
// "app_version" and group "app". Both are string views, so swapped arguments would compile and
// grant a command called "app". The empty braces leave the web view patterns empty.
constexpr GrantEntry grant(std::string_view group, std::string_view command) {
  return {command, group, kMainWindow, {}, PageOrigin::Local};
}

// The standard grants of each command group, plus window_create, window_focus and window_close
// granted on their own.
constexpr GrantEntry kGrants[] = {
    grant("app", "app_name"),
    grant("app", "app_version"),
    grant("app", "app_host_version"),
    grant("app", "app_identifier"),
    grant("app", "app_package_kind"),
    grant("app", "app_supports_multiple_windows"),
    grant("app", "app_listen"),
    grant("app", "app_unlisten"),

    grant("event", "event_emit"),
    grant("event", "event_emit_to"),
    grant("event", "event_listen"),
    grant("event", "event_unlisten"),

    grant("image", "image_from_rgba"),
    grant("image", "image_from_bytes"),
    grant("image", "image_from_path"),
    grant("image", "image_rgba"),
    grant("image", "image_size"),

    grant("menu", "menu_new"),
    grant("menu", "menu_item_new"),
    grant("menu", "menu_check_item_new"),
    grant("menu", "menu_item_text"),
    grant("menu", "menu_item_set_text"),
    grant("menu", "menu_item_is_enabled"),
    grant("menu", "menu_item_set_enabled"),
    grant("menu", "menu_item_is_checked"),
    grant("menu", "menu_item_set_checked"),
    grant("menu", "menu_item_set_accelerator"),
    grant("menu", "menu_item_set_icon"),
    grant("menu", "menu_items"),
    grant("menu", "menu_get"),
    grant("menu", "menu_append"),
    grant("menu", "menu_prepend"),
    grant("menu", "menu_insert"),
    grant("menu", "menu_remove"),
    grant("menu", "menu_popup"),
    grant("menu", "menu_set_as_app_menu"),
    grant("menu", "menu_set_as_window_menu"),
    grant("menu", "menu_set_as_windows_menu"),
    grant("menu", "menu_set_as_help_menu"),

    grant("path", "path_resolve_directory"),
    grant("path", "path_resolve"),
    grant("path", "path_join"),
    grant("path", "path_normalize"),
    grant("path", "path_dirname"),
    grant("path", "path_basename"),
    grant("path", "path_extname"),
    grant("path", "path_is_absolute"),

    grant("resources", "resource_close"),

    grant("tray", "tray_new"),
    grant("tray", "tray_get_by_id"),
    grant("tray", "tray_remove_by_id"),
    grant("tray", "tray_set_icon"),
    grant("tray", "tray_set_icon_as_template"),
    grant("tray", "tray_set_menu"),
    grant("tray", "tray_set_tooltip"),
    grant("tray", "tray_set_title"),
    grant("tray", "tray_set_visible"),
    grant("tray", "tray_set_temp_dir_path"),
    grant("tray", "tray_set_show_menu_on_left_click"),
    grant("tray", "tray_set_show_menu_on_right_click"),

    grant("webview", "window_create"),
    grant("webview", "webview_list"),
    grant("webview", "webview_position"),
    grant("webview", "webview_size"),
    grant("webview", "webview_toggle_devtools"),

    grant("window", "window_list"),
    grant("window", "window_inner_size"),
    grant("window", "window_outer_size"),
    grant("window", "window_inner_position"),
    grant("window", "window_outer_position"),
    grant("window", "window_scale_factor"),
    grant("window", "window_title"),
    grant("window", "window_theme"),
    grant("window", "window_is_focused"),
    grant("window", "window_is_fullscreen"),
    grant("window", "window_is_maximized"),
    grant("window", "window_is_minimized"),
    grant("window", "window_is_visible"),
    grant("window", "window_is_enabled"),
    grant("window", "window_is_decorated"),
    grant("window", "window_is_resizable"),
    grant("window", "window_is_maximizable"),
    grant("window", "window_is_minimizable"),
    grant("window", "window_is_closable"),
    grant("window", "window_is_always_on_top"),
    grant("window", "window_current_monitor"),
    grant("window", "window_primary_monitor"),
    grant("window", "window_available_monitors"),
    grant("window", "window_monitor_from_point"),
    grant("window", "window_cursor_position"),
    grant("window", "window_activity_name"),
    grant("window", "window_scene_identifier"),
    grant("window", "window_toggle_maximize"),
    grant("window", "window_focus"),
    grant("window", "window_close"),

    grant("opener", "open_external"),
    grant("opener", "reveal_item_in_dir"),
};

}  // namespace

// The span views the constant table itself, so callers may keep it, and the views inside its
// entries, for the whole run.
std::span<const GrantEntry> grant_list() {
  return kGrants;
}

// Judges the origin and labels only; matching entry.command to the call is left to check_grant.
// Calling this alone therefore does not show that a particular command is granted.
bool admits(const GrantEntry& entry, const CallSite& site) {
  // A remote entry would also need URL patterns, which no grant of this program has; without
  // them it admits nothing rather than every remote page.
  if (entry.origin != PageOrigin::Local || site.origin != PageOrigin::Local) return false;
  // any_of over an empty list is false, so an entry without patterns of one kind admits nothing
  // through that kind. For the table's entries the web view label thus has no effect: window
  // "main" with web view "other" is admitted, window "other" with web view "main" is not.
  auto matches = [](std::span<const std::string_view> patterns, std::string_view label) {
    return std::any_of(patterns.begin(), patterns.end(),
                       [label](std::string_view pattern) { return glob_match(pattern, label); });
  };
  // One matching label is enough. An entry that filled in both lists would admit a call matching
  // either, not just one matching both.
  return matches(entry.window_patterns, site.window_label) ||
         matches(entry.webview_patterns, site.webview_label);
}

// Works on whatever entries are passed in, and an empty span refuses every call.
Status check_grant(std::span<const GrantEntry> grants, std::string_view command,
                   const CallSite& site) {
  bool admitted = std::any_of(grants.begin(), grants.end(), [&](const GrantEntry& entry) {
    // The name is compared byte for byte, with no trimming or case folding, so "App_Version" and
    // "app_version " find no entry. Comparing it first also spares the glob matching for entries
    // of other commands.
    return entry.command == command && admits(entry, site);
  });
  if (admitted) return ok_status();
  // A known command from the wrong window gets the same wording as an unknown one: "app_version"
  // called from "game" gives "Command app_version not allowed by ACL".
  return Error{"Command " + std::string(command) + " not allowed by ACL"};
}

}  // namespace vellmoor
