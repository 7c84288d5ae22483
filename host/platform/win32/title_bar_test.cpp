/*
 * Checks the title bar's choices with a recording function in DWM's place, then reads the real
 * registry value and build number. The table test compares the recorded requests with each row's
 * expected list, where an empty list means that no request may be made. The registry test writes
 * to the current user's own setting and so has to put it back.
 */
#include "platform/win32/title_bar.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "config/window_config.h"

namespace vellmoor::win32 {
namespace {

struct Asked {
  DWORD attribute;
  BOOL value;
  DWORD size;
};
// The recorder has DWM's plain function signature, with no room for a context, so its target is a
// global; it is set only around the call that records.
std::vector<Asked>* g_asked = nullptr;

HRESULT WINAPI record(HWND, DWORD attribute, LPCVOID value, DWORD size) {
  // The value is copied at once, because the pointer leads to a local variable of the caller.
  g_asked->push_back({attribute, *static_cast<const BOOL*>(value), size});
  return S_OK;
}

WindowConfig with_theme(std::optional<std::string> theme) {
  WindowConfig config;
  config.theme = std::move(theme);
  return config;
}

TEST(TitleBar, AsksForDarkModeByTheThemeOrTheSystemAndOnlyWhereTheSystemHasIt) {
  struct Case {
    std::optional<std::string> theme;
    bool system_dark;
    DWORD build;
    std::vector<Asked> asked;
  };
  constexpr DWORD kWindows11 = 22631, k20H1 = 19041, k1809 = 17763, k1803 = 17134;
  // The rows show that a theme is matched without regard to case, that an unknown one such as Dusk
  // means light even on a dark system, and that the player's setting counts only without a theme.
  const Case cases[] = {
      {"dark", false, kWindows11, {{20, TRUE, sizeof(BOOL)}}},
      {"DARK", false, k20H1, {{20, TRUE, sizeof(BOOL)}}},
      {"light", true, kWindows11, {{20, FALSE, sizeof(BOOL)}}},
      {"Dusk", true, kWindows11, {{20, FALSE, sizeof(BOOL)}}},
      {std::nullopt, true, kWindows11, {{20, TRUE, sizeof(BOOL)}}},
      {std::nullopt, false, kWindows11, {{20, FALSE, sizeof(BOOL)}}},
      {"dark", false, k1809, {{19, TRUE, sizeof(BOOL)}}},
      // A system without dark title bars is not asked at all.
      {"dark", true, k1803, {}},
      {std::nullopt, true, 0, {}},
  };
  for (const Case& c : cases) {
    std::vector<Asked> asked;
    g_asked = &asked;
    apply_title_bar_theme(nullptr, with_theme(c.theme), c.system_dark, c.build, record);
    g_asked = nullptr;
    // Ends the test on a different count, since the loop below indexes both lists by the recorded
    // length.
    ASSERT_EQ(asked.size(), c.asked.size()) << c.theme.value_or("none") << " " << c.build;
    for (std::size_t i = 0; i < asked.size(); ++i) {
      EXPECT_EQ(asked[i].attribute, c.asked[i].attribute);
      EXPECT_EQ(asked[i].value, c.asked[i].value) << c.theme.value_or("none");
      EXPECT_EQ(asked[i].size, c.asked[i].size);
    }
  }
  // Without DWM's function nothing happens.
  apply_title_bar_theme(nullptr, with_theme("dark"), true, kWindows11, nullptr);
}

// The player's setting as the system keeps it, read under Wine's registry.
TEST(TitleBar, ReadsThePlayersSettingForAppsAndItsChange) {
  constexpr const wchar_t* kKey =
      L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
  DWORD before = 0, size = sizeof(before);
  // Remembers whether the value existed, so that the end can restore it or leave it deleted.
  const bool had = RegGetValueW(HKEY_CURRENT_USER, kKey, L"AppsUseLightTheme", RRF_RT_REG_DWORD,
                                nullptr, &before, &size) == ERROR_SUCCESS;
  const auto set = [&](DWORD light) {
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"AppsUseLightTheme", REG_DWORD, &light,
                              sizeof(light)),
              ERROR_SUCCESS);
  };
  set(0);
  EXPECT_TRUE(system_apps_dark());
  set(1);
  EXPECT_FALSE(system_apps_dark());
  RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"AppsUseLightTheme");
  EXPECT_FALSE(system_apps_dark()) << "no setting is light";
  if (had) set(before);

  EXPECT_TRUE(is_colour_setting_change(reinterpret_cast<LPARAM>(L"ImmersiveColorSet")));
  EXPECT_FALSE(is_colour_setting_change(reinterpret_cast<LPARAM>(L"intl")));
  EXPECT_FALSE(is_colour_setting_change(0));
}

TEST(TitleBar, TheRunningSystemSaysItsBuild) {
  // 0 would mean that the version could not be read.
  EXPECT_GT(system_build(), 0u);
}

}  // namespace
}  // namespace vellmoor::win32
