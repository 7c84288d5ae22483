// A Windows-side helper of the end-to-end tests, run under the same Wine prefix and display as
// the launcher. It reads and reports the launcher's top-level windows through Win32, the way
// any other program on the desktop sees them, and stands in for the web browser.
//
//   dialog-probe windows <seconds>   waits until the launcher shows a window, then prints every
//                                    visible top-level window of the launcher with its children
//   dialog-probe link-point          prints a screen point inside the dialog's hyperlink
//   dialog-probe watch <file>        until its standard input ends, appends a line to <file> for
//                                    each top-level window that the launcher makes or shows
//   dialog-probe record-url <file> <url>   the stand-in browser: appends <url> to <file>
//   dialog-probe run-shortcut <link> opens a shortcut as the Start menu does: reads it through the
//                                    system's shell link object and prints what it holds, starts
//                                    its target with its arguments in its working folder, prints
//                                    the modules the program has loaded once it shows a window,
//                                    then waits for it to end and prints its exit status (three
//                                    lines of JSON)
//
// On one window, named by the handle that `windows` prints:
//   dialog-probe facts <handle>      prints the window's styles, rectangles and state, its DPI,
//                                    the primary monitor's work area and the rectangle of the
//                                    monitor the window is on
//   dialog-probe centred <handle> <width> <height> [<dpi>]
//                                    prints where the core's centring rule puts a window whose
//                                    content is <width> x <height> logical pixels, with the
//                                    frame this window has and the primary monitor's work area,
//                                    at the window's DPI or the one given (Wine 8 tells another
//                                    process 96 for a window that is aware of a higher one)
//   dialog-probe resize <handle> <width> <height>
//                                    asks for an outer size, as dragging the frame does, then
//                                    prints the window's facts
//   dialog-probe move <handle> <x> <y>
//                                    moves the window's outer top-left corner there, as each
//                                    step of dragging its title bar does, then prints its facts
//   dialog-probe show <handle> minimize|maximize|restore
//                                    ShowWindow from outside, then prints the window's facts
//   dialog-probe close <handle>      posts WM_CLOSE, as the system menu's Close does
//   dialog-probe owned <handle> <seconds>
//                                    waits until a visible top-level window owned by this one
//                                    is shown (a dialog and its questions), then prints each
//                                    such window with its children, as `windows` does
//   dialog-probe set-text <handle> <text>
//                                    sets a control's text, as typing into it does, then prints
//                                    its text as the control gives it back
//   dialog-probe press <handle> <id> posts the dialog the command of its button <id>, as a click
//                                    on the button does (IDOK 1, IDCANCEL 2, IDYES 6, IDNO 7)
//
// Output is JSON on standard output; exit status 0 on success, 1 on a timeout or a failure.
#include <windows.h>

#include <objbase.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "windows/centering.h"

namespace {

constexpr wchar_t kLauncherImage[] = L"vellmoor-launcher.exe";

std::string utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

std::string json_string(const std::wstring& text) {
  std::string out = "\"";
  for (unsigned char c : utf8(text)) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof(escaped), "\\u%04x", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::wstring window_text(HWND window) {
  // WM_GETTEXT through SendMessageTimeout: a hung launcher fails the test instead of the probe.
  wchar_t buffer[4096] = {};
  DWORD_PTR copied = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, std::size(buffer), reinterpret_cast<LPARAM>(buffer),
                      SMTO_ABORTIFHUNG, 5000, &copied);
  return std::wstring(buffer, copied);
}

std::wstring class_name(HWND window) {
  wchar_t buffer[256] = {};
  const int length = GetClassNameW(window, buffer, std::size(buffer));
  return std::wstring(buffer, length > 0 ? length : 0);
}

bool owned_by_launcher(HWND window) {
  DWORD process_id = 0;
  GetWindowThreadProcessId(window, &process_id);
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id);
  if (!process) return false;
  wchar_t path[MAX_PATH * 2] = {};
  DWORD length = std::size(path);
  const bool named = QueryFullProcessImageNameW(process, 0, path, &length);
  CloseHandle(process);
  if (!named) return false;
  std::wstring image(path, length);
  const auto separator = image.find_last_of(L"\\/");
  if (separator != std::wstring::npos) image.erase(0, separator + 1);
  return _wcsicmp(image.c_str(), kLauncherImage) == 0;
}

std::vector<HWND> launcher_windows() {
  std::vector<HWND> found;
  EnumWindows(
      [](HWND window, LPARAM found) -> BOOL {
        if (IsWindowVisible(window) && owned_by_launcher(window))
          reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

std::string rect_json(const RECT& r) {
  char out[64];
  std::snprintf(out, sizeof(out), "[%ld,%ld,%ld,%ld]", r.left, r.top, r.right, r.bottom);
  return out;
}

// Which of the system's message icons a static control shows, if any. The system's icons are
// shared, so their handles are the same in every process.
const char* system_icon(HWND window) {
  if (_wcsicmp(class_name(window).c_str(), L"Static") != 0) return "";
  DWORD_PTR icon = 0;
  SendMessageTimeoutW(window, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, 5000, &icon);
  if (!icon) return "";
  const struct {
    const char* name;
    const wchar_t* id;
  } icons[] = {{"error", IDI_ERROR},
               {"warning", IDI_WARNING},
               {"information", IDI_INFORMATION},
               {"question", IDI_QUESTION},
               {"application", IDI_APPLICATION}};
  // The dialog may load the icon at the size of its control rather than the default size.
  RECT rect{};
  GetClientRect(window, &rect);
  for (const auto& known : icons) {
    if (reinterpret_cast<HICON>(icon) == LoadIconW(nullptr, known.id) ||
        reinterpret_cast<HANDLE>(icon) ==
            LoadImageW(nullptr, known.id, IMAGE_ICON, rect.right, rect.bottom, LR_SHARED))
      return known.name;
  }
  return "other";
}

std::string handle_json(HWND window) {
  return std::to_string(reinterpret_cast<std::uintptr_t>(window));
}

std::string describe(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return "{\"class\":" + json_string(class_name(window)) + ",\"icon\":\"" + system_icon(window) +
         "\"" + ",\"text\":" + json_string(window_text(window)) +
         ",\"id\":" + std::to_string(GetDlgCtrlID(window)) +
         ",\"visible\":" + (IsWindowVisible(window) ? "true" : "false") +
         ",\"enabled\":" + (IsWindowEnabled(window) ? "true" : "false") +
         ",\"rect\":" + rect_json(rect);
}

// Each window with its handle and its children, as a JSON list.
std::string windows_json(const std::vector<HWND>& windows) {
  std::string out = "[";
  for (HWND window : windows) {
    if (out.size() > 1) out += ",";
    std::vector<HWND> children;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM children) -> BOOL {
          reinterpret_cast<std::vector<HWND>*>(children)->push_back(child);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&children));
    out += describe(window);
    out += ",\"handle\":" + handle_json(window);
    out += ",\"children\":[";
    for (std::size_t i = 0; i < children.size(); ++i) {
      if (i) out += ",";
      out += describe(children[i]);
      out += ",\"handle\":" + handle_json(children[i]);
      out += "}";
    }
    out += "]}";
  }
  return out + "]";
}

// Polls until `find` gives a window or the time is up: another process's windows give nothing to
// wait on.
template <class Find>
int print_when_found(int seconds, Find find) {
  const ULONGLONG deadline = GetTickCount64() + seconds * 1000ULL;
  std::vector<HWND> windows;
  while ((windows = find()).empty()) {
    if (GetTickCount64() > deadline) {
      std::printf("[]\n");
      return 1;
    }
    Sleep(50);
  }
  std::printf("%s\n", windows_json(windows).c_str());
  return 0;
}

int print_windows(int seconds) {
  return print_when_found(seconds, launcher_windows);
}

std::vector<HWND> owned_windows(HWND owner) {
  struct Search {
    HWND owner;
    std::vector<HWND> found;
  } search{owner, {}};
  EnumWindows(
      [](HWND window, LPARAM data) -> BOOL {
        auto* search = reinterpret_cast<Search*>(data);
        if (IsWindowVisible(window) && GetWindow(window, GW_OWNER) == search->owner)
          search->found.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

int print_owned(HWND owner, int seconds) {
  if (!owner) return 1;
  return print_when_found(seconds, [owner] { return owned_windows(owner); });
}

int set_text(HWND control, const wchar_t* text) {
  if (!control) return 1;
  DWORD_PTR done = 0;
  if (!SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                           5000, &done))
    return 1;
  std::printf("%s\n", json_string(window_text(control)).c_str());
  return 0;
}

// Posted, not sent: the dialog may answer the command with a question of its own, a modal loop
// that a sent message would wait for.
int press(HWND dialog, int id) {
  if (!dialog) return 1;
  HWND button = GetDlgItem(dialog, id);
  return PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                      reinterpret_cast<LPARAM>(button))
             ? 0
             : 1;
}

// The hyperlink control answers a hit test with HTCLIENT over a link and lets the rest of its
// text through to the dialog: the first point that hits the link, scanned row by row.
int print_link_point() {
  for (HWND window : launcher_windows()) {
    HWND link = FindWindowExW(window, nullptr, L"SysLink", nullptr);
    if (!link) continue;
    RECT rect{};
    GetWindowRect(link, &rect);
    for (LONG y = rect.top + 1; y < rect.bottom; y += 2) {
      for (LONG x = rect.left + 1; x < rect.right; x += 2) {
        DWORD_PTR hit = 0;
        if (!SendMessageTimeoutW(link, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_ABORTIFHUNG, 5000,
                                 &hit))
          return 1;
        if (hit == HTCLIENT) {
          // A few pixels into the link, away from its edge.
          std::printf("{\"x\":%ld,\"y\":%ld}\n", x + 4, y + 3);
          return 0;
        }
      }
    }
  }
  std::printf("null\n");
  return 1;
}

FILE* g_watch_log = nullptr;

// Threads that made a window of the launcher: a window that is gone before its event is read
// can no longer name its process, but its event still names the thread that made it.
std::vector<DWORD> g_launcher_threads;

void CALLBACK on_window_event(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child,
                              DWORD thread, DWORD) {
  if (object != OBJID_WINDOW || child != CHILDID_SELF || !window) return;
  const bool known_thread = std::find(g_launcher_threads.begin(), g_launcher_threads.end(),
                                      thread) != g_launcher_threads.end();
  if (IsWindow(window)) {
    // Only windows of the desktop: message-only windows and child windows are no concern.
    if (GetAncestor(window, GA_PARENT) != GetDesktopWindow()) return;
    if (!owned_by_launcher(window)) return;
    if (!known_thread) g_launcher_threads.push_back(thread);
  } else if (!known_thread) {
    return;
  }
  std::fprintf(g_watch_log, "%s\t%s\t%s\n", event == EVENT_OBJECT_SHOW ? "show" : "create",
               IsWindow(window) ? utf8(class_name(window)).c_str() : "?",
               IsWindow(window) ? utf8(window_text(window)).c_str() : "?");
  std::fflush(g_watch_log);
}

DWORD WINAPI wait_for_end_of_input(void* main_thread) {
  char buffer[256];
  while (std::fgets(buffer, sizeof(buffer), stdin)) {
  }
  PostThreadMessageW(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(main_thread)), WM_QUIT, 0, 0);
  return 0;
}

int watch(const wchar_t* path) {
  g_watch_log = _wfopen(path, L"a");
  if (!g_watch_log) return 1;
  HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_SHOW, nullptr,
                                       on_window_event, 0, 0, WINEVENT_OUTOFCONTEXT);
  if (!hook) return 1;
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue, before the post
  CreateThread(nullptr, 0, wait_for_end_of_input,
               reinterpret_cast<void*>(static_cast<UINT_PTR>(GetCurrentThreadId())), 0, nullptr);
  std::printf("ready\n");
  std::fflush(stdout);
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  UnhookWinEvent(hook);
  std::fclose(g_watch_log);
  return 0;
}

HWND window_of(const wchar_t* handle) {
  HWND window =
      reinterpret_cast<HWND>(static_cast<std::uintptr_t>(_wcstoui64(handle, nullptr, 10)));
  return IsWindow(window) ? window : nullptr;
}

// The per-monitor DPI function is newer than some systems: looked up, as the launcher does.
UINT dpi_of(HWND window) {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  static const auto get_dpi = reinterpret_cast<GetDpiForWindowFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  const UINT dpi = get_dpi ? get_dpi(window) : 0;
  return dpi ? dpi : 96;
}

RECT primary_work_area() {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
  return info.rcWork;
}

// The content area in screen coordinates.
RECT client_on_screen(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  return client;
}

// The frame as the window really has it: what lies between its outer rectangle and its content.
vellmoor::FrameSize measured_frame(HWND window) {
  RECT outer{};
  GetWindowRect(window, &outer);
  const RECT client = client_on_screen(window);
  return vellmoor::FrameSize{client.left - outer.left, outer.right - client.right,
                             client.top - outer.top, outer.bottom - client.bottom};
}

int print_facts(HWND window) {
  if (!window) return 1;
  RECT outer{};
  GetWindowRect(window, &outer);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
  const auto yes = [](bool value) { return value ? "true" : "false"; };
  std::printf(
      "{\"handle\":%s,\"class\":%s,\"text\":%s,\"style\":%lu,\"exstyle\":%lu,"
      "\"visible\":%s,\"iconic\":%s,\"zoomed\":%s,\"foreground\":%s,\"rect\":%s,\"client\":%s,"
      "\"dpi\":%u,\"work_area\":%s,\"monitor\":%s}\n",
      handle_json(window).c_str(), json_string(class_name(window)).c_str(),
      json_string(window_text(window)).c_str(),
      static_cast<unsigned long>(GetWindowLongPtrW(window, GWL_STYLE)),
      static_cast<unsigned long>(GetWindowLongPtrW(window, GWL_EXSTYLE)),
      yes(IsWindowVisible(window)), yes(IsIconic(window)), yes(IsZoomed(window)),
      yes(GetForegroundWindow() == window), rect_json(outer).c_str(),
      rect_json(client_on_screen(window)).c_str(), dpi_of(window),
      rect_json(primary_work_area()).c_str(), rect_json(monitor.rcMonitor).c_str());
  return 0;
}

int print_centred(HWND window, double width, double height, UINT dpi) {
  if (!window) return 1;
  const RECT work = primary_work_area();
  vellmoor::CenteringInput input;
  input.width = width;
  input.height = height;
  input.scale = (dpi ? dpi : dpi_of(window)) / 96.0;
  input.frame = measured_frame(window);
  input.work_area =
      vellmoor::PhysicalRect{work.left, work.top, work.right - work.left, work.bottom - work.top};
  const vellmoor::CenteredPosition position = vellmoor::centered_position(input);
  std::printf("{\"x\":%d,\"y\":%d}\n", position.physical_x, position.physical_y);
  return 0;
}

int resize(HWND window, int width, int height) {
  if (!window) return 1;
  // To another thread's window this is sent and waited for, so the answer below is the result.
  if (!SetWindowPos(window, nullptr, 0, 0, width, height,
                    SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE))
    return 1;
  return print_facts(window);
}

int move(HWND window, int x, int y) {
  if (!window) return 1;
  // Sent and waited for, as `resize` is: the window has moved when the facts are read.
  if (!SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE))
    return 1;
  return print_facts(window);
}

int show(HWND window, const std::wstring& how) {
  if (!window) return 1;
  const int command = how == L"minimize"   ? SW_MINIMIZE
                      : how == L"maximize" ? SW_MAXIMIZE
                      : how == L"restore"  ? SW_RESTORE
                                           : -1;
  if (command < 0) return 2;
  ShowWindow(window, command);
  return print_facts(window);
}

int post_close(HWND window) {
  return window && PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
}

int record_url(const wchar_t* path, const wchar_t* url) {
  FILE* file = _wfopen(path, L"a");
  if (!file) return 1;
  std::fprintf(file, "%s\n", utf8(url).c_str());
  std::fclose(file);
  return 0;
}

// The full paths of the modules a process has loaded, as a JSON list.
std::string modules_json(DWORD process_id) {
  std::string out = "[";
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, process_id);
  if (snapshot == INVALID_HANDLE_VALUE) return "null";
  MODULEENTRY32W module{};
  module.dwSize = sizeof(module);
  for (BOOL more = Module32FirstW(snapshot, &module); more;
       more = Module32NextW(snapshot, &module)) {
    if (out.size() > 1) out += ",";
    out += json_string(module.szExePath);
  }
  CloseHandle(snapshot);
  return out + "]";
}

bool has_visible_window(DWORD process_id) {
  struct Search {
    DWORD process_id;
    bool found;
  } search{process_id, false};
  EnumWindows(
      [](HWND window, LPARAM search_address) -> BOOL {
        auto* search = reinterpret_cast<Search*>(search_address);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == search->process_id && IsWindowVisible(window)) search->found = true;
        return !search->found;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

int run_shortcut(const wchar_t* link_path) {
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
  IShellLinkW* link = nullptr;
  IPersistFile* file = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&link))) ||
      FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) ||
      FAILED(file->Load(link_path, STGM_READ)))
    return 1;
  wchar_t target[MAX_PATH] = {}, arguments[1024] = {}, folder[MAX_PATH] = {}, icon[MAX_PATH] = {},
          description[1024] = {};
  int icon_index = 0, show = SW_SHOWNORMAL;
  link->GetPath(target, MAX_PATH, nullptr, 0);
  link->GetArguments(arguments, std::size(arguments));
  link->GetWorkingDirectory(folder, MAX_PATH);
  link->GetIconLocation(icon, MAX_PATH, &icon_index);
  link->GetDescription(description, std::size(description));
  link->GetShowCmd(&show);
  file->Release();
  link->Release();
  std::printf(
      "{\"target\":%s,\"arguments\":%s,\"working_folder\":%s,\"icon\":%s,\"icon_index\":%d,"
      "\"description\":%s}\n",
      json_string(target).c_str(), json_string(arguments).c_str(), json_string(folder).c_str(),
      json_string(icon).c_str(), icon_index, json_string(description).c_str());
  std::fflush(stdout);

  std::wstring command_line = L"\"" + std::wstring(target) + L"\"";
  if (*arguments) command_line += L" " + std::wstring(arguments);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(show);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(target, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      *folder ? folder : nullptr, &startup, &process))
    return 1;
  for (int waited = 0; !has_visible_window(process.dwProcessId); waited += 100) {
    if (waited > 120000 || WaitForSingleObject(process.hProcess, 100) == WAIT_OBJECT_0) break;
  }
  std::printf("{\"modules\":%s}\n", modules_json(process.dwProcessId).c_str());
  std::fflush(stdout);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  std::printf("{\"exit_code\":%lu}\n", static_cast<unsigned long>(status));
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring command = argc > 1 ? argv[1] : L"";
  if (command == L"windows" && argc == 3) return print_windows(_wtoi(argv[2]));
  if (command == L"link-point" && argc == 2) return print_link_point();
  if (command == L"watch" && argc == 3) return watch(argv[2]);
  if (command == L"record-url" && argc == 4) return record_url(argv[2], argv[3]);
  if (command == L"facts" && argc == 3) return print_facts(window_of(argv[2]));
  if (command == L"centred" && (argc == 5 || argc == 6))
    return print_centred(window_of(argv[2]), _wtof(argv[3]), _wtof(argv[4]),
                         argc == 6 ? _wtoi(argv[5]) : 0);
  if (command == L"resize" && argc == 5)
    return resize(window_of(argv[2]), _wtoi(argv[3]), _wtoi(argv[4]));
  if (command == L"move" && argc == 5)
    return move(window_of(argv[2]), _wtoi(argv[3]), _wtoi(argv[4]));
  if (command == L"show" && argc == 4) return show(window_of(argv[2]), argv[3]);
  if (command == L"close" && argc == 3) return post_close(window_of(argv[2]));
  if (command == L"owned" && argc == 4) return print_owned(window_of(argv[2]), _wtoi(argv[3]));
  if (command == L"set-text" && argc == 4) return set_text(window_of(argv[2]), argv[3]);
  if (command == L"press" && argc == 4) return press(window_of(argv[2]), _wtoi(argv[3]));
  if (command == L"run-shortcut" && argc == 3) return run_shortcut(argv[2]);
  std::fprintf(stderr,
               "usage: dialog-probe windows|link-point|watch|record-url|facts|centred|resize|"
               "show|close|owned|set-text|press|run-shortcut ...\n");
  return 2;
}
