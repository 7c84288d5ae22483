/*
 * Builds a top-level window from a configuration record and shows it in a separate step. The
 * window is first created hidden with default geometry, because its DPI can only be asked for once
 * it exists; placement then resizes it. Sizes in the record are logical and describe the content,
 * so placement and the size limits both multiply by DPI / 96 and then add the frame. The window
 * class has to be registered before the first window is made, since creation finds it by name.
 */
#include "platform/win32/native_window.h"

#include <algorithm>
#include <cmath>

#include "platform/win32/wide_text.h"
#include "windows/centering.h"

namespace vellmoor::win32 {

namespace {

// The DPI at which one logical pixel is one physical pixel; 144 DPI therefore gives a scale of
// 1.5.
constexpr UINT kDefaultDpi = 96;
constexpr int kIconResource = 32512;

// The per-monitor functions are newer than the oldest system the launcher starts on; they are
// looked up rather than imported.
template <class Function>
Function user32_function(const char* name) {
  // Null when this system's user32 lacks the function, so each caller tests the pointer before
  // using it.
  return reinterpret_cast<Function>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

// Tries the window's own DPI, then the system's, then the screen device context, and ends at 96.
// The result is never 0, so a scale derived from it is positive. A null window skips the first
// step.
UINT window_dpi(HWND window) {
  static const auto for_window = user32_function<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
  static const auto for_system = user32_function<UINT(WINAPI*)()>("GetDpiForSystem");
  if (for_window && window)
    if (UINT dpi = for_window(window)) return dpi;
  if (for_system)
    if (UINT dpi = for_system()) return dpi;
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : kDefaultDpi;
}

// The windowed style: a window the record asks fullscreen loses its frame only while it covers
// its monitor (fullscreen.h), and gets this one back when it leaves.
DWORD style_of(const WindowConfig& config) {
  if (!config.decorations) return WS_POPUP | WS_CLIPCHILDREN;
  DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  // WS_OVERLAPPEDWINDOW already contains the sizing border and both boxes, so the record's
  // refusals are taken out of it. A window that cannot be resized loses its maximize box even if
  // `maximizable` is true.
  if (!config.resizable) style &= ~WS_THICKFRAME;
  if (!config.maximizable || !config.resizable) style &= ~WS_MAXIMIZEBOX;
  if (!config.minimizable) style &= ~WS_MINIMIZEBOX;
  return style;
}

DWORD extended_style_of(const WindowConfig& config) {
  DWORD style = WS_EX_APPWINDOW;
  if (config.always_on_top) style |= WS_EX_TOPMOST;
  if (config.skip_taskbar) style = WS_EX_TOOLWINDOW;
  return style;
}

// The primary monitor's DPI (the monitor that holds the point 0, 0); the system's where the
// system cannot say per monitor.
UINT primary_monitor_dpi() {
  using ForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  // Runs once; the library is never freed, which keeps the cached function pointer valid.
  static const auto for_monitor = [] {
    HMODULE shcore = LoadLibraryW(L"shcore.dll");
    return shcore ? reinterpret_cast<ForMonitor>(
                        reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")))
                  : nullptr;
  }();
  constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
  UINT x = 0, y = 0;
  if (for_monitor &&
      SUCCEEDED(for_monitor(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), kEffectiveDpi,
                            &x, &y)) &&
      x > 0)
    return x;
  return window_dpi(nullptr);
}

// The frame the system draws around the window's content at `dpi`.
FrameSize frame_of(HWND window, UINT dpi) {
  static const auto adjust =
      user32_function<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  const auto extended = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
  RECT rect{0, 0, 0, 0};
  // The rectangle starts empty, so what the call adds is the frame itself. Left and top grow in
  // the negative direction and are negated below: {-8, -31, 8, 8} becomes 8 left, 8 right, 31 top
  // and 8 bottom. The fallback call takes no DPI.
  if (!(adjust && adjust(&rect, style, FALSE, extended, dpi)))
    AdjustWindowRectEx(&rect, style, FALSE, extended);
  return FrameSize{-rect.left, rect.right, -rect.top, rect.bottom};
}

FrameSize frame_of(HWND window) {
  return frame_of(window, window_dpi(window));
}

int scaled(double logical, double scale) {
  return clamp_to_pixels(logical * scale);
}

RECT primary_work_area() {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  if (GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info))
    return info.rcWork;
  RECT area{0, 0, 0, 0};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

void set_icon(HWND window) {
  const auto size = [](int metric) {
    const int pixels = GetSystemMetrics(metric);
    return pixels > 0 ? pixels : 32;
  };
  HINSTANCE module = GetModuleHandleW(nullptr);
  // A missing icon is not reported: the window then has the system's.
  if (auto* big = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON,
                                                size(SM_CXICON), size(SM_CYICON), LR_DEFAULTCOLOR)))
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  if (auto* small =
          static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(kIconResource), IMAGE_ICON,
                                        size(SM_CXSMICON), size(SM_CYSMICON), LR_DEFAULTCOLOR)))
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

// Sets the outer size, and the position if the record determines one. It reads the window's
// current styles through frame_of, so the window must already have its final style.
void place(HWND window, const WindowConfig& config) {
  // A centred window goes to the primary monitor, and is measured by its scale.
  const UINT dpi = config.center ? primary_monitor_dpi() : window_dpi(window);
  const double scale = static_cast<double>(dpi) / kDefaultDpi;
  const FrameSize frame = config.decorations ? frame_of(window, dpi) : FrameSize{};
  // A minimum larger than the requested size wins: width 300 with a minimum of 400 gives 400.
  const double width = std::max(config.width, config.min_width.value_or(0));
  const double height = std::max(config.height, config.min_height.value_or(0));
  // The frame is already in physical pixels and is added after scaling: 800 logical at scale 1.5
  // with 8 on each side gives 1200 + 16 = 1216.
  const int outer_width = scaled(width, scale) + frame.left + frame.right;
  const int outer_height = scaled(height, scale) + frame.top + frame.bottom;
  // CW_USEDEFAULT serves here as a mark for "no position chosen". SetWindowPos gives it no special
  // meaning, so SWP_NOMOVE below keeps the position from creation. A record with only one of `x`
  // and `y` also ends up there.
  int x = CW_USEDEFAULT, y = CW_USEDEFAULT;
  if (config.center) {
    const RECT work = primary_work_area();
    const CenteredPosition position = centered_position(centering_input(
        config, scale, frame,
        PhysicalRect{work.left, work.top, work.right - work.left, work.bottom - work.top}));
    x = position.physical_x;
    y = position.physical_y;
  } else if (config.x && config.y) {
    x = scaled(*config.x, scale);
    y = scaled(*config.y, scale);
  }
  UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  if (x == CW_USEDEFAULT) flags |= SWP_NOMOVE;
  SetWindowPos(window, nullptr, x, y, outer_width, outer_height, flags);
}

}  // namespace

void register_window_class(WNDPROC procedure) {
  // No background brush is set, so the system does not erase the client area by itself; painting
  // it is left to the window procedure.
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.style = CS_HREDRAW | CS_VREDRAW;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  window_class.lpszClassName = kWindowClassName;
  RegisterClassExW(&window_class);
}

double window_scale(HWND window) {
  return static_cast<double>(window_dpi(window)) / kDefaultDpi;
}

HWND make_native_window(const WindowConfig& config, void* state) {
  const std::wstring title = to_wide(config.title);
  // The procedure already receives messages during this call, so `state` must be ready beforehand.
  // WM_GETMINMAXINFO can arrive even before WM_NCCREATE delivers `state`.
  HWND window = CreateWindowExW(extended_style_of(config), kWindowClassName, title.c_str(),
                                style_of(config), CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr), state);
  if (!window) return nullptr;
  // Passing FALSE yields this window's own copy of the system menu, so graying Close affects no
  // other window.
  if (!config.closable)
    if (HMENU menu = GetSystemMenu(window, FALSE))
      EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  set_icon(window);
  place(window, config);
  return window;
}

HBRUSH background_brush(const WindowConfig& config) {
  if (!config.background_color) return nullptr;
  const Color& c = *config.background_color;
  return CreateSolidBrush(RGB(c.red, c.green, c.blue));
}

void apply_size_limits(HWND window, const WindowConfig& config, MINMAXINFO& limits) {
  const double scale = window_scale(window);
  const FrameSize frame = config.decorations ? frame_of(window) : FrameSize{};
  const int across = frame.left + frame.right, down = frame.top + frame.bottom;
  // A limit the record leaves out keeps the value the system put in `limits`. A minimum width of
  // 400 at scale 1.5 with 16 pixels of frame across becomes 616.
  if (config.min_width) limits.ptMinTrackSize.x = scaled(*config.min_width, scale) + across;
  if (config.min_height) limits.ptMinTrackSize.y = scaled(*config.min_height, scale) + down;
  if (config.max_width) limits.ptMaxTrackSize.x = scaled(*config.max_width, scale) + across;
  if (config.max_height) limits.ptMaxTrackSize.y = scaled(*config.max_height, scale) + down;
}

void show_native_window(HWND window, const WindowConfig& config) {
  if (!config.visible) return;
  int show = config.focus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE;
  // A fullscreen record skips maximizing, which would resize the window away from its
  // monitor-covering bounds.
  if (config.maximized && !config.fullscreen) show = SW_SHOWMAXIMIZED;
  ShowWindow(window, show);
  UpdateWindow(window);
  if (config.focus) SetForegroundWindow(window);
}

}  // namespace vellmoor::win32
