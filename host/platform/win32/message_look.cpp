/*
 * Makes and owns the font and brush for messages at one DPI, and measures and colours text with
 * them. The DPI is fixed at construction and font and sizes follow from it, so another DPI needs
 * another MessageLook. Whoever uses the font or brush must be done with them before the object
 * goes.
 */
#include "platform/win32/message_look.h"

#include <cmath>

#include "platform/win32/native_window.h"

namespace vellmoor::win32 {

namespace {

constexpr UINT kDefaultDpi = 96;

UINT system_dpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : kDefaultDpi;
}

// The font the system uses in its own message boxes, at `dpi`.
HFONT message_font(UINT dpi) {
  using ForDpi = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
  // Looked up once at run time, because an older user32.dll lacks it and a direct import would
  // keep the program from starting there.
  static const auto for_dpi = reinterpret_cast<ForDpi>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "SystemParametersInfoForDpi")));
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  if (for_dpi && for_dpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi))
    return CreateFontIndirectW(&metrics.lfMessageFont);
  // Older systems give the metrics at the system's DPI.
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
    // A height of -12 at a system DPI of 96 becomes -18 for 144.
    metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, static_cast<int>(dpi),
                                            static_cast<int>(system_dpi()));
    return CreateFontIndirectW(&metrics.lfMessageFont);
  }
  return nullptr;
}

}  // namespace

MessageLook::MessageLook(UINT dpi)
    : m_dpi(dpi ? dpi : kDefaultDpi),
      m_font(message_font(m_dpi)),
      m_background(CreateSolidBrush(kBackground)) {}

MessageLook::~MessageLook() {
  if (m_font) DeleteObject(m_font);
  DeleteObject(m_background);
}

int MessageLook::scaled(int pixels) const {
  // Rounded to the nearest pixel: 5 at 120 DPI is 6.25, which gives 6.
  return MulDiv(pixels, static_cast<int>(m_dpi), static_cast<int>(kDefaultDpi));
}

HBRUSH MessageLook::colour(HDC dc) const {
  SetTextColor(dc, kText);
  SetBkColor(dc, kBackground);
  // The brush stays this object's own: the caller must not delete it.
  return m_background;
}

SIZE MessageLook::text_size(const wchar_t* text, int width) const {
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) return SIZE{0, 0};
  HGDIOBJ before = SelectObject(dc, m_font ? m_font : GetStockObject(DEFAULT_GUI_FONT));
  RECT box{0, 0, width > 0 ? width : 0, 0};
  UINT format = DT_CALCRECT | DT_NOPREFIX | (width > 0 ? DT_WORDBREAK : DT_SINGLELINE);
  // DT_CALCRECT draws nothing; it only sets the box to the size the text needs.
  DrawTextW(dc, text, -1, &box, format);
  // The old font goes back in before the DC is deleted, so that m_font is not left selected and
  // can be deleted later.
  SelectObject(dc, before);
  DeleteDC(dc);
  return SIZE{box.right - box.left, box.bottom - box.top};
}

UINT dpi_of(HWND window) {
  // A scale of 1.25 gives 120.
  return static_cast<UINT>(std::lround(window_scale(window) * kDefaultDpi));
}

}  // namespace vellmoor::win32
