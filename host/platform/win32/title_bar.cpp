/*
 * Chooses between a dark and a light title bar and asks DWM for it. The build number picks the
 * attribute, the window's configuration together with the player's setting picks the value, and a
 * missing attribute or function ends the attempt without a call. The two system functions are
 * looked up at run time, so the program does not need them in order to start.
 */
#include "platform/win32/title_bar.h"

namespace vellmoor::win32 {

namespace {

constexpr DWORD kFirstBuildWithDarkMode = 17763;   // Windows 10 1809
constexpr DWORD kFirstBuildOfAttribute20 = 18985;  // the attribute's documented number since
constexpr DWORD kAttributeBefore20H1 = 19, kAttribute = 20;

}  // namespace

// Build 19041 gives 20, 17763 gives 19 and 17134 gives nothing. The newer limit must be tested
// first, since builds that pass it pass the older one too.
std::optional<DWORD> dark_mode_attribute(DWORD build) {
  if (build >= kFirstBuildOfAttribute20) return kAttribute;
  if (build >= kFirstBuildWithDarkMode) return kAttributeBefore20H1;
  return std::nullopt;
}

bool system_apps_dark() {
  DWORD light = 1, size = sizeof(light);
  const LSTATUS read = RegGetValueW(
      HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
      L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size);
  return read == ERROR_SUCCESS && light == 0;
}

DWORD system_build() {
  // RtlGetVersion tells the truth where GetVersionEx answers by the executable's manifest.
  using GetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  const auto get_version = ntdll ? reinterpret_cast<GetVersion>(reinterpret_cast<void*>(
                                       GetProcAddress(ntdll, "RtlGetVersion")))
                                 : nullptr;
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof(version);
  // 0 lies below both limits, so a system whose build cannot be read is not asked for a dark bar.
  if (!get_version || get_version(&version) != 0) return 0;
  return version.dwBuildNumber;
}

SetWindowAttribute dwm_set_window_attribute() {
  static const SetWindowAttribute function = [] {
    // Not freed, since the kept pointer leads into the library.
    HMODULE dwmapi = LoadLibraryW(L"dwmapi.dll");
    return dwmapi ? reinterpret_cast<SetWindowAttribute>(
                        reinterpret_cast<void*>(GetProcAddress(dwmapi, "DwmSetWindowAttribute")))
                  : nullptr;
  }();
  return function;
}

void apply_title_bar_theme(HWND window, const WindowConfig& config, bool system_dark, DWORD build,
                           SetWindowAttribute set_attribute) {
  const auto attribute = dark_mode_attribute(build);
  if (!attribute || !set_attribute) return;
  const BOOL dark = config.dark_theme(system_dark) ? TRUE : FALSE;
  // A refusal leaves the system's light title bar: nothing else to do.
  set_attribute(window, *attribute, &dark, sizeof(dark));
}

bool is_colour_setting_change(LPARAM lparam) {
  // The message may come without a text, hence the null check.
  const auto* area = reinterpret_cast<const wchar_t*>(lparam);
  return area && lstrcmpW(area, L"ImmersiveColorSet") == 0;
}

}  // namespace vellmoor::win32
