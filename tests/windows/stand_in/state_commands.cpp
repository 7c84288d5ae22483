// The commands that only look: a view's state, and the process's top-level windows.
#include <windows.h>

#include "commands.h"
#include "controller.h"
#include "text.h"
#include "web_view.h"

namespace stand_in {

namespace {

// An array of the four edges, not a width and height: a window of 800 by 600 at (100, 50) gives
// [100, 50, 900, 650].
nlohmann::json rect_json(const RECT& rect) {
  return {rect.left, rect.top, rect.right, rect.bottom};
}

// A title longer than 1023 characters is cut to fit the buffer with its null. No title, or a
// failed call, gives an empty string.
std::string window_text(HWND window) {
  wchar_t text[1024] = {};
  const int length = GetWindowTextW(window, text, static_cast<int>(std::size(text)));
  return utf8(std::wstring_view(text, length > 0 ? length : 0));
}

std::string class_name(HWND window) {
  wchar_t name[256] = {};
  const int length = GetClassNameW(window, name, static_cast<int>(std::size(name)));
  return utf8(std::wstring_view(name, length > 0 ? length : 0));
}

// The system's per-window DPI where it has one (Windows 10 and later), else the screen's.
UINT window_dpi(HWND window) {
  using GetDpiForWindow = UINT(WINAPI*)(HWND);
  // Looked up by name at run time, so the program still loads where user32.dll has no such export.
  // The static keeps the answer, found or null, so the lookup is made once.
  static const auto get = reinterpret_cast<GetDpiForWindow>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (get) return get(window);
  HDC screen = GetDC(nullptr);
  const UINT dpi = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return dpi;
}

nlohmann::json describe(HWND window) {
  RECT rect{}, client{};
  GetWindowRect(window, &rect);
  // The client area in screen coordinates, as the window's content sits on the screen.
  GetClientRect(window, &client);
  // The rectangle is passed as two points, its top left and bottom right corners. GetClientRect
  // gives a top left of (0, 0), so only this step tells where the client area lies.
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  MONITORINFO monitor{};
  // GetMonitorInfoW fails unless the size is set before the call.
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
  return {{"handle", reinterpret_cast<std::uintptr_t>(window)},
          {"title", window_text(window)},
          {"class", class_name(window)},
          {"rect", rect_json(rect)},
          {"client", rect_json(client)},
          {"work_area", rect_json(monitor.rcWork)},
          {"monitor", rect_json(monitor.rcMonitor)},
          {"style", static_cast<std::uint32_t>(GetWindowLongW(window, GWL_STYLE))},
          {"exstyle", static_cast<std::uint32_t>(GetWindowLongW(window, GWL_EXSTYLE))},
          {"visible", IsWindowVisible(window) != FALSE},
          {"foreground", GetForegroundWindow() == window},
          {"dpi", window_dpi(window)}};
}

}  // namespace

// A command without "view" asks for view 0. A view whose controller is not found is still
// described, with null bounds and with "visible" and "focused" false.
void command_state(const nlohmann::json& command, Reply reply) {
  const int number = command.value("view", 0);
  WebView* view = find_view(number);
  if (!view) return reply.error("there is no view " + std::to_string(number));
  const Controller* controller = find_controller(number);
  reply.done({{"source", view->source()},
              {"bounds", controller ? rect_json(controller->bounds()) : nlohmann::json()},
              {"visible", controller && controller->visible()},
              {"focused", controller && controller->focused()},
              {"closed", view->closed()},
              {"dead", view->dead()},
              {"hung", view->hung()},
              {"fullscreen_element", view->fullscreen_element()}});
}

void command_windows(const nlohmann::json&, Reply reply) {
  nlohmann::json windows = nlohmann::json::array();
  // EnumWindows returns only after its last callback, so the callback can fill the local array
  // through the pointer in its LPARAM.
  EnumWindows(
      [](HWND window, LPARAM found) -> BOOL {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        // The enumeration covers the top-level windows of other processes too; those are passed
        // over, and TRUE keeps it going.
        if (process == GetCurrentProcessId())
          reinterpret_cast<nlohmann::json*>(found)->push_back(describe(window));
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  reply.done({{"windows", windows}});
}

}  // namespace stand_in
