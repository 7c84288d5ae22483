// The look of the native message and bars a window shows over or in place of its page: the
// system's message font at the window's DPI, sizes scaled from 96-DPI pixels, and the launcher
// page's own dark background with its light text.
#pragma once

#include <windows.h>

namespace vellmoor::win32 {

class MessageLook {
 public:
  // The launcher page's background and text colours: a contrast of about 14 to 1.
  static constexpr COLORREF kBackground = RGB(0x14, 0x12, 0x10);
  static constexpr COLORREF kText = RGB(0xE9, 0xE0, 0xCC);

  explicit MessageLook(UINT dpi);
  ~MessageLook();
  MessageLook(const MessageLook&) = delete;
  MessageLook& operator=(const MessageLook&) = delete;

  UINT dpi() const { return m_dpi; }

  // 96-DPI pixels in the window's.
  int scaled(int pixels) const;
  HFONT font() const { return m_font; }
  HBRUSH background() const { return m_background; }

  // WM_CTLCOLORSTATIC and WM_CTLCOLORBTN: light text on the dark background.
  HBRUSH colour(HDC dc) const;

  // The size `text` takes in the font, wrapped at `width` when it is positive.
  SIZE text_size(const wchar_t* text, int width) const;

 private:
  UINT m_dpi;
  HFONT m_font = nullptr;
  HBRUSH m_background;
};

// The window's DPI, or the system's where the system cannot say per window.
UINT dpi_of(HWND window);

}  // namespace vellmoor::win32
