// The controller of one view (ICoreWebView2Controller up to Controller4): a child window of the
// stand-in's own class in the host's window, which follows the bounds and visibility the host
// gives, filled with the default background colour where a page would paint (white, or the colour
// it was made with), and offers the host the accelerator keys typed into it first. Closing it, or
// releasing its last reference, closes its view.
#pragma once

#include <string>

#include "com_object.h"
#include "handlers.h"
#include "platform/win32/com_ptr.h"

namespace stand_in {

class Environment;
class WebView;

class Controller final : public Object<ICoreWebView2Controller4> {
 public:
  // Numbers the view, makes it and its child window painted in `background`, and reports it.
  Controller(vellmoor::win32::ComPtr<Environment> environment, HWND parent,
             COREWEBVIEW2_COLOR background);
  ~Controller() override;

  HRESULT STDMETHODCALLTYPE get_IsVisible(BOOL* out) override;
  HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL visible) override;
  HRESULT STDMETHODCALLTYPE get_Bounds(RECT* out) override;
  HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) override;
  STAND_IN_NOT_IMPLEMENTED(get_ZoomFactor, double*)
  STAND_IN_NOT_IMPLEMENTED(put_ZoomFactor, double)
  STAND_IN_NOT_IMPLEMENTED(add_ZoomFactorChanged, ICoreWebView2ZoomFactorChangedEventHandler*,
                           EventRegistrationToken*)
  STAND_IN_NOT_IMPLEMENTED(remove_ZoomFactorChanged, EventRegistrationToken)
  STAND_IN_NOT_IMPLEMENTED(SetBoundsAndZoomFactor, RECT, double)
  HRESULT STDMETHODCALLTYPE MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON reason) override;
  STAND_IN_NOT_IMPLEMENTED(add_MoveFocusRequested, ICoreWebView2MoveFocusRequestedEventHandler*,
                           EventRegistrationToken*)
  STAND_IN_NOT_IMPLEMENTED(remove_MoveFocusRequested, EventRegistrationToken)
  STAND_IN_NOT_IMPLEMENTED(add_GotFocus, ICoreWebView2FocusChangedEventHandler*,
                           EventRegistrationToken*)
  STAND_IN_NOT_IMPLEMENTED(remove_GotFocus, EventRegistrationToken)
  STAND_IN_NOT_IMPLEMENTED(add_LostFocus, ICoreWebView2FocusChangedEventHandler*,
                           EventRegistrationToken*)
  STAND_IN_NOT_IMPLEMENTED(remove_LostFocus, EventRegistrationToken)
  HRESULT STDMETHODCALLTYPE
  add_AcceleratorKeyPressed(ICoreWebView2AcceleratorKeyPressedEventHandler* handler,
                            EventRegistrationToken* token) override;
  HRESULT STDMETHODCALLTYPE remove_AcceleratorKeyPressed(EventRegistrationToken token) override;
  HRESULT STDMETHODCALLTYPE get_ParentWindow(HWND* out) override;
  STAND_IN_NOT_IMPLEMENTED(put_ParentWindow, HWND)
  HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() override;
  HRESULT STDMETHODCALLTYPE Close() override;
  HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** out) override;
  // ICoreWebView2Controller2
  HRESULT STDMETHODCALLTYPE get_DefaultBackgroundColor(COREWEBVIEW2_COLOR* out) override;
  HRESULT STDMETHODCALLTYPE put_DefaultBackgroundColor(COREWEBVIEW2_COLOR color) override;
  // ICoreWebView2Controller3
  STAND_IN_NOT_IMPLEMENTED(get_RasterizationScale, double*)
  STAND_IN_NOT_IMPLEMENTED(put_RasterizationScale, double)
  STAND_IN_NOT_IMPLEMENTED(get_ShouldDetectMonitorScaleChanges, BOOL*)
  STAND_IN_NOT_IMPLEMENTED(put_ShouldDetectMonitorScaleChanges, BOOL)
  STAND_IN_NOT_IMPLEMENTED(add_RasterizationScaleChanged,
                           ICoreWebView2RasterizationScaleChangedEventHandler*,
                           EventRegistrationToken*)
  STAND_IN_NOT_IMPLEMENTED(remove_RasterizationScaleChanged, EventRegistrationToken)
  STAND_IN_NOT_IMPLEMENTED(get_BoundsMode, COREWEBVIEW2_BOUNDS_MODE*)
  STAND_IN_NOT_IMPLEMENTED(put_BoundsMode, COREWEBVIEW2_BOUNDS_MODE)
  // ICoreWebView2Controller4
  HRESULT STDMETHODCALLTYPE get_AllowExternalDrop(BOOL* out) override;
  HRESULT STDMETHODCALLTYPE put_AllowExternalDrop(BOOL allow) override;

  WebView* view() const { return m_view.get(); }
  RECT bounds() const { return m_bounds; }
  bool visible() const { return m_visible; }
  // Whether the view's window holds the keyboard focus.
  bool focused() const { return m_window && GetFocus() == m_window; }
  // The window's text: the address of the page last loaded, so that a test that is not connected
  // can see from outside the process that the page has loaded.
  void show_loaded(const std::string& uri);
  // The browser process ended: the window goes with it.
  void die();

 private:
  HRESULT usable() const;
  void close_view();
  // A key message of the view's window; true when the host handled it and the page gets nothing.
  bool on_key(UINT message, WPARAM key, LPARAM flags);
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  vellmoor::win32::ComPtr<WebView> m_view;
  HWND m_parent;
  HWND m_window = nullptr;
  RECT m_bounds{};
  BOOL m_visible = TRUE;
  BOOL m_allow_drop = TRUE;
  COREWEBVIEW2_COLOR m_color;
  Handlers<ICoreWebView2AcceleratorKeyPressedEventHandler> m_AcceleratorKeyPressed;
};

// The controller of the view numbered `number`, while it exists.
Controller* find_controller(int number);

}  // namespace stand_in
