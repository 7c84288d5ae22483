/*
 * Implements a view's controller: it owns the child window standing for the page, applies the
 * bounds, visibility and colour the host sets, and reports these changes to the test. Window
 * messages enter through procedure(), which finds the Controller in the window's user data and
 * passes key messages to on_key(), where the host may claim them. The host's own calls pass a
 * usable() check before they act. The window ends through close_view() or die(), while the object
 * stays in a map by view number until it is destroyed. Work posted to the loop carries that
 * number, not a pointer, and looks the view or controller up again.
 */
#include "controller.h"

#include <map>
#include <optional>
#include <utility>

#include "connection.h"
#include "enum_names.h"
#include "environment.h"
#include "key_args.h"
#include "loop.h"
#include "text.h"
#include "web_view.h"

namespace stand_in {

namespace {

constexpr wchar_t kWindowClass[] = L"VellmoorStandInWebView";

// Loop thread only.
std::map<int, Controller*>& controllers() {
  // The map itself is never freed, so a controller destroyed late in the process can still erase
  // itself. Its entries are plain pointers that hold no reference; the constructor adds them and
  // the destructor removes them.
  static auto* const all = new std::map<int, Controller*>;
  return *all;
}

// Numbers start at 1 and are not reused, so a number kept after its view is gone finds nothing
// instead of some other view.
int next_view_number() {
  static int made = 0;
  return ++made;
}

// Finds the module that holds this code from the address of one of its functions, which also works
// when the code lives in a DLL and not in the executable. The reference count is left unchanged,
// so the handle must not be freed.
HMODULE this_module() {
  HMODULE module = nullptr;
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&next_view_number), &module);
  return module;
}

void register_window_class(WNDPROC procedure) {
  static bool registered = false;
  if (std::exchange(registered, true)) return;
  // No background brush is set: procedure() answers WM_ERASEBKGND itself, with the controller's
  // current colour.
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = procedure;
  // Windows looks a class up by its name and module together, so CreateWindowExW has to be given
  // this same handle.
  window_class.hInstance = this_module();
  window_class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  window_class.lpszClassName = kWindowClass;
  RegisterClassExW(&window_class);
}

nlohmann::json rect_json(const RECT& rect) {
  // These are edges, not a size: a view 300 wide and 200 high at 10, 20 is reported as [10, 20,
  // 310, 220].
  return {rect.left, rect.top, rect.right, rect.bottom};
}

nlohmann::json color_json(const COREWEBVIEW2_COLOR& color) {
  return {{"a", color.A}, {"r", color.R}, {"g", color.G}, {"b", color.B}};
}

// Gives nullopt for a message that is not one of the four key messages; procedure() uses that as
// its filter.
std::optional<COREWEBVIEW2_KEY_EVENT_KIND> key_event_kind(UINT message) {
  switch (message) {
    case WM_KEYDOWN:
      return COREWEBVIEW2_KEY_EVENT_KIND_KEY_DOWN;
    case WM_KEYUP:
      return COREWEBVIEW2_KEY_EVENT_KIND_KEY_UP;
    case WM_SYSKEYDOWN:
      return COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_DOWN;
    case WM_SYSKEYUP:
      return COREWEBVIEW2_KEY_EVENT_KIND_SYSTEM_KEY_UP;
  }
  return std::nullopt;
}

// What the runtime offers the host as an accelerator: Escape always, a modifier key by itself
// never, and any other key while Ctrl or Alt is held or when it types no character.
bool is_accelerator(UINT key) {
  switch (key) {
    case VK_ESCAPE:
      return true;
    case VK_SHIFT:
    case VK_CONTROL:
    case VK_MENU:
    case VK_LSHIFT:
    case VK_RSHIFT:
    case VK_LCONTROL:
    case VK_RCONTROL:
    case VK_LMENU:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_CAPITAL:
      return false;
  }
  // GetKeyState sets the high bit of its 16-bit result while the key is down, which makes the
  // value negative.
  if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return true;
  // F5 maps to no character, gives 0 and is an accelerator; the A key maps to a character, so it
  // is one only with Ctrl or Alt.
  return MapVirtualKeyW(key, MAPVK_VK_TO_CHAR) == 0;
}

}  // namespace

Controller::Controller(vellmoor::win32::ComPtr<Environment> environment, HWND parent,
                       COREWEBVIEW2_COLOR background)
    : Object("ICoreWebView2Controller",
             {IID_ICoreWebView2Controller, IID_ICoreWebView2Controller2,
              IID_ICoreWebView2Controller3, IID_ICoreWebView2Controller4}),
      m_parent(parent),
      m_color(background) {
  const int number = next_view_number();
  m_view = vellmoor::win32::ComPtr<WebView>::adopt(new WebView(number, std::move(environment)));
  // The view, the map entry and the window class have to be in place before the window is created,
  // because procedure() already receives messages for this controller during CreateWindowExW. The
  // window starts with no size and stays so until put_Bounds.
  controllers()[number] = this;
  register_window_class(&Controller::procedure);
  m_window = CreateWindowExW(0, kWindowClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 0,
                             0, parent, nullptr, this_module(), this);
  report("controller", {{"view", number},
                        {"environment", m_view->environment()->number()},
                        {"parent", reinterpret_cast<std::uintptr_t>(parent)},
                        {"background", color_json(background)}});
}

// Covers a host that releases its last reference without calling Close(). A view that is no longer
// alive is not closed again, so it gets no second report.
Controller::~Controller() {
  if (m_view->alive()) close_view();
  controllers().erase(m_view->number());
}

HRESULT Controller::usable() const {
  return m_view->usable();
}

// Closing gives the page nothing: it never hears beforeunload, pagehide or visibilitychange.
void Controller::close_view() {
  // Read before the view is closed, so that the report describes it as it was. Without a page,
  // `unloaded` is true and `page` is null.
  const bool unloaded = !m_view->has_page();
  const nlohmann::json page = unloaded ? nlohmann::json() : nlohmann::json(m_view->source());
  // The member is already null when DestroyWindow runs, so code reached from the messages it sends
  // does not use a window that is going away.
  if (m_window) DestroyWindow(std::exchange(m_window, nullptr));
  m_AcceleratorKeyPressed.clear();
  m_view->close();
  report("closed", {{"view", m_view->number()}, {"unloaded", unloaded}, {"page", page}});
}

void Controller::show_loaded(const std::string& uri) {
  if (m_window) SetWindowTextW(m_window, wide(uri).c_str());
}

// Takes the window and the handlers down as close_view() does, but sends no "closed" report and
// tells the view that it died.
void Controller::die() {
  if (m_window) DestroyWindow(std::exchange(m_window, nullptr));
  m_AcceleratorKeyPressed.clear();
  m_view->die();
}

// Handlers may close the view or drop the host's last reference to this controller while the event
// is raised, so the method holds a reference to itself until it returns.
bool Controller::on_key(UINT message, WPARAM key, LPARAM flags) {
  const auto kind = key_event_kind(message);
  if (!kind || !m_view->alive() || !is_accelerator(static_cast<UINT>(key))) return false;
  // The runtime waits for the host's answer before the page gets the key, if it gets it.
  vellmoor::win32::ComPtr<Controller> held(this);
  auto args = vellmoor::win32::ComPtr<AcceleratorKeyArgs>::adopt(
      new AcceleratorKeyArgs(*kind, static_cast<UINT>(key), flags));
  m_AcceleratorKeyPressed.raise(static_cast<ICoreWebView2Controller*>(this), args.get());
  const int number = m_view->number();
  report("key",
         {{"view", number}, {"key", key}, {"kind", name_of(*kind)}, {"handled", args->handled()}});
  // Makes procedure() return 0 without calling DefWindowProcW, so Windows does nothing more with
  // the key.
  if (args->handled()) return true;
  // Escape ends an element's fullscreen, as the runtime's own handling of the key does.
  if (key == VK_ESCAPE && *kind == COREWEBVIEW2_KEY_EVENT_KIND_KEY_DOWN &&
      m_view->fullscreen_element())
    post([number] {
      // Checked again because the view may have closed, died or left fullscreen between the key
      // press and this call.
      WebView* view = find_view(number);
      if (view && view->alive() && view->fullscreen_element()) view->set_fullscreen_element(false);
    });
  return false;
}

HRESULT Controller::get_IsVisible(BOOL* out) {
  STAND_IN_ENTER_WHILE("get_IsVisible", usable());
  if (!out) return E_POINTER;
  *out = m_visible;
  return S_OK;
}

HRESULT Controller::put_IsVisible(BOOL visible) {
  STAND_IN_ENTER_WHILE("put_IsVisible", usable());
  m_visible = visible;
  // SW_SHOWNA shows the window without activating it, so making a view visible does not take
  // activation from another window.
  ShowWindow(m_window, visible ? SW_SHOWNA : SW_HIDE);
  report("visible", {{"view", m_view->number()}, {"visible", visible != FALSE}});
  return S_OK;
}

HRESULT Controller::get_Bounds(RECT* out) {
  STAND_IN_ENTER_WHILE("get_Bounds", usable());
  if (!out) return E_POINTER;
  *out = m_bounds;
  return S_OK;
}

HRESULT Controller::put_Bounds(RECT bounds) {
  STAND_IN_ENTER_WHILE("put_Bounds", usable());
  m_bounds = bounds;
  // MoveWindow takes a width and height, so edges 10 and 310 become a width of 300. The position
  // is relative to the parent's client area.
  MoveWindow(m_window, bounds.left, bounds.top, bounds.right - bounds.left,
             bounds.bottom - bounds.top, TRUE);
  report("bounds", {{"view", m_view->number()}, {"rect", rect_json(bounds)}});
  return S_OK;
}

HRESULT Controller::MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) {
  STAND_IN_ENTER_WHILE("MoveFocus", usable());
  report("focus", {{"view", m_view->number()}, {"reason", name_of(reason)}});
  // The page takes the keyboard focus, as the runtime's window does, once the host's own
  // message handling is over.
  const int number = m_view->number();
  post([number] {
    // By the time this runs the controller may be destroyed, or closed with its window gone; the
    // focus then stays where it is.
    Controller* controller = find_controller(number);
    if (controller && controller->m_window && controller->m_view->alive())
      SetFocus(controller->m_window);
  });
  return S_OK;
}

HRESULT Controller::add_AcceleratorKeyPressed(
    ICoreWebView2AcceleratorKeyPressedEventHandler* handler, EventRegistrationToken* token) {
  STAND_IN_ENTER_WHILE("add_AcceleratorKeyPressed", usable());
  const HRESULT added = m_AcceleratorKeyPressed.add(handler, token);
  // Reported only on success, so a test that sees it knows the handler was accepted.
  if (SUCCEEDED(added))
    report("subscribed", {{"view", m_view->number()}, {"name", "AcceleratorKeyPressed"}});
  return added;
}

HRESULT Controller::remove_AcceleratorKeyPressed(EventRegistrationToken token) {
  STAND_IN_ENTER_WHILE("remove_AcceleratorKeyPressed", usable());
  return m_AcceleratorKeyPressed.remove(token);
}

HRESULT Controller::get_ParentWindow(HWND* out) {
  STAND_IN_ENTER_WHILE("get_ParentWindow", usable());
  if (!out) return E_POINTER;
  *out = m_parent;
  return S_OK;
}

// The runtime places what it draws outside the view (a <select>'s list, the accessibility tree's
// boxes) from where it last heard the parent was: the report says where that is now.
HRESULT Controller::NotifyParentWindowPositionChanged() {
  STAND_IN_ENTER_WHILE("NotifyParentWindowPositionChanged", usable());
  RECT parent{};
  // These are screen coordinates, unlike the bounds, which are relative to the parent.
  GetWindowRect(m_parent, &parent);
  report("parent_moved", {{"view", m_view->number()}, {"rect", rect_json(parent)}});
  return S_OK;
}

HRESULT Controller::Close() {
  STAND_IN_ENTER_WHILE("Close", usable());
  // Ends the view at once, while the controller object lives on until its references are released.
  close_view();
  return S_OK;
}

HRESULT Controller::get_CoreWebView2(ICoreWebView2** out) {
  STAND_IN_ENTER_WHILE("get_CoreWebView2", usable());
  if (!out) return E_POINTER;
  // The caller receives its own reference to the view and has to release it.
  m_view->AddRef();
  *out = m_view.get();
  return S_OK;
}

HRESULT Controller::get_DefaultBackgroundColor(COREWEBVIEW2_COLOR* out) {
  STAND_IN_ENTER_WHILE("get_DefaultBackgroundColor", usable());
  if (!out) return E_POINTER;
  *out = m_color;
  return S_OK;
}

HRESULT Controller::put_DefaultBackgroundColor(COREWEBVIEW2_COLOR color) {
  STAND_IN_ENTER_WHILE("put_DefaultBackgroundColor", usable());
  // The runtime takes a colour either opaque or fully clear.
  if (color.A != 0 && color.A != 255) return E_INVALIDARG;
  // Reached only with an alpha of 0 or 255; a value such as 128 has been refused and the old
  // colour kept.
  m_color = color;
  // Asking for an erase brings a WM_ERASEBKGND, in which procedure() paints the new colour.
  InvalidateRect(m_window, nullptr, TRUE);
  report("setting", {{"view", m_view->number()},
                     {"name", "DefaultBackgroundColor"},
                     {"value", color_json(color)}});
  return S_OK;
}

HRESULT Controller::get_AllowExternalDrop(BOOL* out) {
  STAND_IN_ENTER_WHILE("get_AllowExternalDrop", usable());
  if (!out) return E_POINTER;
  *out = m_allow_drop;
  return S_OK;
}

HRESULT Controller::put_AllowExternalDrop(BOOL allow) {
  STAND_IN_ENTER_WHILE("put_AllowExternalDrop", usable());
  // Kept for get_AllowExternalDrop and reported; the window's own behaviour does not change.
  m_allow_drop = allow;
  report("setting",
         {{"view", m_view->number()}, {"name", "AllowExternalDrop"}, {"value", allow != FALSE}});
  return S_OK;
}

LRESULT CALLBACK Controller::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    // Stores the `this` that the constructor passed to CreateWindowExW. A message that arrives
    // earlier finds a null pointer, which is why the uses below check for it.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* controller = reinterpret_cast<Controller*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (controller && key_event_kind(message) && controller->on_key(message, wparam, lparam))
    return 0;
  // A click in the page gives it the keys, as in any browser.
  if (controller &&
      (message == WM_LBUTTONDOWN || message == WM_MBUTTONDOWN || message == WM_RBUTTONDOWN))
    SetFocus(window);
  if (message == WM_ERASEBKGND && controller) {
    // A clear colour shows the host's window behind the page.
    if (controller->m_color.A == 0) return 1;
    RECT client;
    GetClientRect(window, &client);
    HBRUSH brush =
        CreateSolidBrush(RGB(controller->m_color.R, controller->m_color.G, controller->m_color.B));
    // The brush is made for this one erase and must be deleted after use, or each repaint would
    // leak a GDI object. Returning 1 tells Windows that the background is done.
    FillRect(reinterpret_cast<HDC>(wparam), &client, brush);
    DeleteObject(brush);
    return 1;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// Gives nullptr for a number that was never used or whose controller is destroyed. A closed
// controller that is still referenced is found, so callers have to check its window or view before
// using them.
Controller* find_controller(int number) {
  auto found = controllers().find(number);
  return found == controllers().end() ? nullptr : found->second;
}

}  // namespace stand_in
