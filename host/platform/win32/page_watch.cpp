#include "platform/win32/page_watch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cwchar>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>

#include "platform/win32/com_ptr.h"
#include "platform/win32/event_log.h"
#include "platform/win32/load_error.h"
#include "platform/win32/message_look.h"
#include "platform/win32/retry_clock.h"
#include "platform/win32/wide_text.h"

namespace vellmoor::win32 {

namespace {

using namespace page_watch_ids;
// In 96-DPI pixels, scaled with the window; a text larger than these gets its own size.
constexpr int kBarHeight = 40, kButtonWidth = 120, kButtonHeight = 28, kGap = 8, kMargin = 24;
// Room around a button's text, across and down.
constexpr int kButtonPaddingX = 24, kButtonPaddingY = 10;

HWND child(HWND parent, const wchar_t* kind, const std::wstring& text, DWORD style, WORD id) {
  return CreateWindowExW(0, kind, text.c_str(), WS_CHILD | style, 0, 0, 0, 0, parent,
                         reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                         GetModuleHandleW(nullptr), nullptr);
}

std::wstring text_of(HWND control) {
  wchar_t text[512] = {};
  GetWindowTextW(control, text, static_cast<int>(std::size(text)));
  return text;
}

// Why the process ended, where the engine says (its second version of the arguments); a
// process killed from outside counts as crashed.
PageEndCause cause_of(ICoreWebView2ProcessFailedEventArgs* args) {
  ComPtr<ICoreWebView2ProcessFailedEventArgs2> detailed;
  COREWEBVIEW2_PROCESS_FAILED_REASON reason = COREWEBVIEW2_PROCESS_FAILED_REASON_UNEXPECTED;
  if (SUCCEEDED(args->QueryInterface(IID_ICoreWebView2ProcessFailedEventArgs2,
                                     reinterpret_cast<void**>(detailed.put()))) &&
      detailed && SUCCEEDED(detailed->get_Reason(&reason)) &&
      reason == COREWEBVIEW2_PROCESS_FAILED_REASON_OUT_OF_MEMORY)
    return PageEndCause::OutOfMemory;
  return PageEndCause::Crashed;
}

}  // namespace

double steady_seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

NativePageWatch::NativePageWatch(HWND window, std::string label, std::string start_url,
                                 PageActions actions, SteadyClock clock)
    : m_window(window),
      m_page(std::move(actions)),
      m_clock(std::move(clock)),
      m_watch(std::move(label), std::move(start_url)) {
  m_message = child(window, L"STATIC", L"", SS_CENTER, kMessage);
  m_button = child(window, L"BUTTON", L"", BS_DEFPUSHBUTTON | WS_TABSTOP, kReloadPage);
  m_hang_text =
      child(window, L"STATIC", L"This page is not responding. You can wait for it or reload it.",
            SS_LEFTNOWORDWRAP | SS_CENTERIMAGE, 0);
  m_wait = child(window, L"BUTTON", L"&Wait", BS_PUSHBUTTON | WS_TABSTOP, kWait);
  m_reload = child(window, L"BUTTON", L"&Reload", BS_PUSHBUTTON | WS_TABSTOP, kReloadHung);
  m_note = child(window, L"STATIC", L"", SS_LEFTNOWORDWRAP | SS_CENTERIMAGE, kNote);
  m_close_note = child(window, L"BUTTON", L"&Close", BS_PUSHBUTTON | WS_TABSTOP, kCloseNote);
  take_look(dpi_of(window));
}

void NativePageWatch::on_dpi_changed(UINT dpi) {
  take_look(dpi);
  relayout();
}

void NativePageWatch::take_look(UINT dpi) {
  auto look = std::make_unique<MessageLook>(dpi);
  const auto font =
      reinterpret_cast<WPARAM>(look->font() ? look->font() : GetStockObject(DEFAULT_GUI_FONT));
  for (HWND part : parts()) SendMessageW(part, WM_SETFONT, font, TRUE);
  // The controls hold the new font before the old one goes.
  m_look = std::move(look);
}

HBRUSH NativePageWatch::colour(HDC dc, HWND control) const {
  if (GetParent(control) != m_window) return nullptr;
  for (HWND part : parts())
    if (part == control) return m_look->colour(dc);
  return nullptr;
}

std::array<HWND, 7> NativePageWatch::parts() const {
  return {m_message, m_button, m_hang_text, m_wait, m_reload, m_note, m_close_note};
}

bool NativePageWatch::paint_background(HDC dc, RECT client) const {
  if (showing() == WatchDisplay{}) return false;
  FillRect(dc, &client, m_look->background());
  return true;
}

void NativePageWatch::on_process_failed(ICoreWebView2ProcessFailedEventArgs* args) {
  COREWEBVIEW2_PROCESS_FAILED_KIND kind;
  if (FAILED(args->get_ProcessFailedKind(&kind))) return;
  // Said again every few seconds while the page stays hung.
  if (kind == COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE) {
    feed(PageAnswering{false});
    return;
  }
  // Only the ends that take the page with them: a helper process (GPU, utility) comes back by
  // itself, and a frame's process leaves the page standing. The engine closes the view with its
  // browser process: only a new view shows a page again.
  if (kind != COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED &&
      kind != COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED)
    return;
  feed(PageEnded{cause_of(args), kind == COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED});
}

void NativePageWatch::on_navigation_started(const std::string& url) {
  feed(LoadStarted{url});
}

void NativePageWatch::on_navigation_completed(ICoreWebView2NavigationCompletedEventArgs* args,
                                              const std::string& navigating,
                                              const std::string& shown) {
  BOOL success = FALSE;
  if (FAILED(args->get_IsSuccess(&success))) return;
  // A website's own error page came with an HTTP status: the website answered.
  ComPtr<ICoreWebView2NavigationCompletedEventArgs2> detailed;
  int http_status = 0;
  if (!success &&
      SUCCEEDED(args->QueryInterface(IID_ICoreWebView2NavigationCompletedEventArgs2,
                                     reinterpret_cast<void**>(detailed.put()))) &&
      detailed)
    detailed->get_HttpStatusCode(&http_status);
  if (success || http_status > 0) {
    feed(LoadCommitted{shown});
    return;
  }
  COREWEBVIEW2_WEB_ERROR_STATUS status = COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN;
  args->get_WebErrorStatus(&status);
  feed(LoadFailed{load_failure_of(status), navigating,
                  "web error status " + std::to_string(static_cast<int>(status))});
}

void NativePageWatch::on_load_refused(const std::string& url) {
  feed(LoadFailed{LoadFailure::Other, url, "the engine refused it", true});
}

void NativePageWatch::on_view_remade(bool made) {
  feed(ViewRemade{made});
}

void NativePageWatch::revive() {
  feed(Pressed{PlayerPress::Play});
}

bool NativePageWatch::on_command(WORD id) {
  switch (id) {
    case kReloadPage:
      feed(Pressed{PlayerPress::MessageButton});
      return true;
    case kWait:
      feed(Pressed{PlayerPress::Wait});
      return true;
    case kReloadHung:
      feed(Pressed{PlayerPress::Reload});
      return true;
    case kCloseNote:
      feed(Pressed{PlayerPress::CloseNote});
      return true;
    default:
      return false;
  }
}

bool NativePageWatch::on_timer(UINT_PTR id) {
  if (id == kLoadRetry) {
    KillTimer(m_window, kLoadRetry);  // the watch's timer goes off once
    feed(TimerFired{});
    return true;
  }
  if (id != kHangTick) return false;
  // No answer to the last script yet: the page is still hung. A tick queued before the hang
  // ended says nothing.
  if (m_ticking) feed(PageAnswering{false});
  return true;
}

void NativePageWatch::feed(const WatchEvent& event) {
  const WatchDisplay before = m_watch.display();
  const WatchActions out = m_watch.on(event, m_clock());
  if (out.display) show(before, *out.display);
  if (out.timer == TimerCommand::Arm)
    SetTimer(m_window, kLoadRetry,
             retry_timer_milliseconds(std::chrono::seconds(static_cast<int>(out.timer_seconds))),
             nullptr);
  if (out.timer == TimerCommand::Disarm) KillTimer(m_window, kLoadRetry);
  if (!out.log.empty()) {
    std::fprintf(stderr, "%s\n", out.log.c_str());
    log_event(out.log, EventKind::Warning);
  }
  switch (out.command) {
    case PageCommand::Load:
    case PageCommand::Reload:  // a navigation takes the view from a hung page
      m_page.load(out.address);
      break;
    case PageCommand::Remake:
      m_page.remake(out.address);
      break;
    case PageCommand::None:
      break;
  }
  keep_hang_ticking();
}

// The children take what the watch shows. The web view is hidden under a message; the focus
// goes to what the player answers with as it appears, and back to the window as it goes.
void NativePageWatch::show(const WatchDisplay& before, const WatchDisplay& wanted) {
  const HWND focus = GetFocus();
  SetWindowTextW(m_message, to_wide(wanted.message).c_str());
  if (!wanted.button.empty()) SetWindowTextW(m_button, to_wide(wanted.button).c_str());
  SetWindowTextW(m_note, to_wide(wanted.note).c_str());
  const bool message = !wanted.message.empty(), had_message = !before.message.empty();
  if (message != had_message) m_page.show(!message);
  relayout();
  if (message && !had_message) {
    SetFocus(m_button);
  } else if (!message && had_message && focus == m_button) {
    SetFocus(m_window);
  }
  if (wanted.hang_bar && !before.hang_bar) {
    SetFocus(m_wait);
  } else if (!wanted.hang_bar && before.hang_bar && (focus == m_wait || focus == m_reload)) {
    SetFocus(m_window);
  }
}

// While the page stands hung, the watch hears every second that it still does not answer, and
// one script at a time asks the page. An answer counts only while that hang is watched.
void NativePageWatch::keep_hang_ticking() {
  const bool watching = m_watch.watching_hang();
  if (watching && !m_ticking) SetTimer(m_window, kHangTick, 1000, nullptr);
  if (!watching && m_ticking) {
    KillTimer(m_window, kHangTick);
    ++m_probe_round;
    m_probing = false;
  }
  m_ticking = watching;
  if (watching) probe();
}

void NativePageWatch::probe() {
  if (m_probing || !m_page.probe) return;
  m_probing = true;
  m_page.probe([this, round = m_probe_round] {
    if (round != m_probe_round) return;
    m_probing = false;
    feed(PageAnswering{true});
  });
}

bool NativePageWatch::take_focus() {
  if (!showing().message.empty()) {
    SetFocus(m_button);
    return true;
  }
  if (showing().hang_bar) {
    SetFocus(m_wait);
    return true;
  }
  return false;
}

void NativePageWatch::relayout() {
  RECT client;
  GetClientRect(m_window, &client);
  // The window's own WM_SIZE places the web view in what is left.
  SendMessageW(m_window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
}

RECT NativePageWatch::layout(RECT client) {
  const MessageLook& look = *m_look;
  const int width = client.right - client.left, height = client.bottom - client.top;
  const int gap = look.scaled(kGap);
  // A button fits its text in the window's font, and is never smaller than the usual size.
  const auto button_size = [&](HWND button, int least_width) {
    const SIZE text = look.text_size(text_of(button).c_str(), 0);
    return SIZE{std::max<int>(least_width, text.cx + look.scaled(kButtonPaddingX)),
                std::max<int>(look.scaled(kButtonHeight), text.cy + look.scaled(kButtonPaddingY))};
  };
  const WatchDisplay& shown = showing();
  const bool message = !shown.message.empty();
  ShowWindow(m_message, message ? SW_SHOW : SW_HIDE);
  ShowWindow(m_button, message ? SW_SHOW : SW_HIDE);
  if (message) {
    const int margin = look.scaled(kMargin);
    const int text_width = std::max(0, width - 2 * margin);
    const int text_height = look.text_size(text_of(m_message).c_str(), text_width).cy;
    const SIZE button = button_size(m_button, look.scaled(kButtonWidth * 2));
    const int top = client.top + std::max<int>(0, (height - text_height - gap - button.cy) / 2);
    MoveWindow(m_message, client.left + margin, top, text_width, text_height, TRUE);
    MoveWindow(m_button, client.left + (width - button.cx) / 2, top + text_height + gap, button.cx,
               button.cy, TRUE);
  }
  // The bars, one above the other over the page: the note, then the question. Each is as high
  // as its buttons with half a gap above and below, and never lower than the usual bar.
  RECT rest = client;
  const auto bar = [&](HWND text, std::initializer_list<HWND> buttons) {
    int right = client.right - gap, bar_height = look.scaled(kBarHeight);
    for (HWND button : buttons)
      bar_height = std::max<int>(bar_height, button_size(button, 0).cy + gap);
    for (auto it = std::rbegin(buttons); it != std::rend(buttons); ++it) {
      const SIZE size = button_size(*it, look.scaled(kButtonWidth));
      right -= size.cx;
      MoveWindow(*it, right, rest.top + (bar_height - size.cy) / 2, size.cx, size.cy, TRUE);
      right -= gap;
    }
    MoveWindow(text, client.left + gap, rest.top, std::max<int>(0, right - gap - client.left - gap),
               bar_height, TRUE);
    rest.top += bar_height;
  };
  const bool note = !shown.note.empty() && !message;
  ShowWindow(m_note, note ? SW_SHOW : SW_HIDE);
  ShowWindow(m_close_note, note ? SW_SHOW : SW_HIDE);
  if (note) bar(m_note, {m_close_note});
  const bool question = shown.hang_bar && !message;
  for (HWND part : {m_hang_text, m_wait, m_reload}) ShowWindow(part, question ? SW_SHOW : SW_HIDE);
  if (question) bar(m_hang_text, {m_wait, m_reload});
  return rest;
}

}  // namespace vellmoor::win32
