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
#include "platform/win32/load_error.h"
#include "platform/win32/message_look.h"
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

const char* failure_name(COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
  return kind == COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED ? "the browser process"
                                                                         : "the page's web process";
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

const char* cause_name(PageEndCause cause) {
  return cause == PageEndCause::OutOfMemory ? "ran out of memory" : "ended";
}

// The window's own tries keep the rule's schedule. Tests that must see several tries may shorten
// its clock by a whole factor (VELLMOOR_TEST_RETRY_DIVISOR, 1 to 1000); the log still names the
// rule's seconds.
UINT retry_milliseconds(int seconds) {
  static const unsigned divisor = [] {
    wchar_t text[8] = {};
    const DWORD length =
        GetEnvironmentVariableW(L"VELLMOOR_TEST_RETRY_DIVISOR", text, std::size(text));
    const unsigned value =
        length > 0 && length < std::size(text) ? std::wcstoul(text, nullptr, 10) : 1;
    return value >= 1 && value <= 1000 ? value : 1u;
  }();
  return static_cast<UINT>(seconds) * 1000 / divisor;
}

}  // namespace

double steady_seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

PageWatch::PageWatch(HWND window, std::string label, std::string start_url, PageActions actions,
                     SteadyClock clock)
    : m_window(window),
      m_label(std::move(label)),
      m_start_url(std::move(start_url)),
      m_page(std::move(actions)),
      m_clock(std::move(clock)),
      m_ends(window_kind(m_label)),
      m_retries(window_kind(m_label)) {
  m_message = child(window, L"STATIC", L"", SS_CENTER, kMessage);
  m_button = child(window, L"BUTTON", L"", BS_DEFPUSHBUTTON | WS_TABSTOP, kReloadPage);
  set_button_text(reload_button_text(window_kind(m_label)));
  m_hang_text =
      child(window, L"STATIC", L"This page is not responding. You can wait for it or reload it.",
            SS_LEFTNOWORDWRAP | SS_CENTERIMAGE, 0);
  m_wait = child(window, L"BUTTON", L"&Wait", BS_PUSHBUTTON | WS_TABSTOP, kWait);
  m_reload = child(window, L"BUTTON", L"&Reload", BS_PUSHBUTTON | WS_TABSTOP, kReloadHung);
  m_note = child(window, L"STATIC", L"", SS_LEFTNOWORDWRAP | SS_CENTERIMAGE, kNote);
  m_close_note = child(window, L"BUTTON", L"&Close", BS_PUSHBUTTON | WS_TABSTOP, kCloseNote);
  take_look(dpi_of(window));
}

void PageWatch::on_dpi_changed(UINT dpi) {
  take_look(dpi);
  relayout();
}

void PageWatch::take_look(UINT dpi) {
  auto look = std::make_unique<MessageLook>(dpi);
  const auto font =
      reinterpret_cast<WPARAM>(look->font() ? look->font() : GetStockObject(DEFAULT_GUI_FONT));
  for (HWND part : {m_message, m_button, m_hang_text, m_wait, m_reload, m_note, m_close_note})
    SendMessageW(part, WM_SETFONT, font, TRUE);
  // The controls hold the new font before the old one goes.
  m_look = std::move(look);
}

HBRUSH PageWatch::colour(HDC dc, HWND control) const {
  if (GetParent(control) != m_window) return nullptr;
  for (HWND part : {m_message, m_button, m_hang_text, m_wait, m_reload, m_note, m_close_note})
    if (part == control) return m_look->colour(dc);
  return nullptr;
}

bool PageWatch::paint_background(HDC dc, RECT client) const {
  if (showing() == Showing{}) return false;
  FillRect(dc, &client, m_look->background());
  return true;
}

void PageWatch::on_process_failed(ICoreWebView2ProcessFailedEventArgs* args,
                                  const std::string& current_url) {
  COREWEBVIEW2_PROCESS_FAILED_KIND kind;
  if (FAILED(args->get_ProcessFailedKind(&kind))) return;
  if (kind == COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE) {
    // The engine says so again every few seconds while the page stays hung.
    if (m_ended) return;
    apply(m_hang.on_responsive(false, m_clock()));
    SetTimer(m_window, kHangTick, 1000, nullptr);
    probe();
    return;
  }
  // Only the ends that take the page with them: a helper process (GPU, utility) comes back by
  // itself, and a frame's process leaves the page standing.
  if (kind != COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED &&
      kind != COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED)
    return;
  end_page(kind, cause_of(args), current_url);
}

void PageWatch::on_navigation_completed(ICoreWebView2NavigationCompletedEventArgs* args,
                                        const std::string& current_url) {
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
    m_retries.on_loaded();
    if (!m_load_failed) return;
    stop_retrying();
    std::fprintf(stderr, "window `%s`: the page loaded\n", m_label.c_str());
    const bool had_focus = GetFocus() == m_button;
    relayout();
    m_page.show(true);
    if (had_focus) SetFocus(m_window);
    return;
  }
  COREWEBVIEW2_WEB_ERROR_STATUS status = COREWEBVIEW2_WEB_ERROR_STATUS_UNKNOWN;
  args->get_WebErrorStatus(&status);
  const LoadFailureOutcome outcome = m_retries.on_failure(load_failure_of(status));
  if (!outcome.show_message || m_ended) return;  // the engine's own page, or a message already
  if (!current_url.empty()) m_failed_url = current_url;
  show_load_failure(outcome, "web error status " + std::to_string(static_cast<int>(status)));
}

void PageWatch::on_load_refused(const std::string& url) {
  if (!url.empty()) m_failed_url = url;
  const LoadFailureOutcome outcome = m_retries.on_failure(LoadFailure::Unreachable);
  if (m_ended) return;
  if (outcome.show_message) {
    show_load_failure(outcome, "the engine refused it");
    return;
  }
  // A window with no message of its own for a failed load (the launcher's): nothing will load
  // by itself, so its message stands with the button that loads the first page again.
  stop_retrying();
  m_to_load = PageToLoad::Start;
  show_in_place_of_page("The page could not be loaded.");
}

// The message with its button that loads the page again, in place of a page that is gone.
void PageWatch::show_in_place_of_page(std::string text) {
  m_ended = true;
  m_message_text = std::move(text);
  SetWindowTextW(m_message, to_wide(m_message_text).c_str());
  m_page.show(false);
  relayout();
  SetFocus(m_button);
}

// The message with Try again in place of the page, and the window's own next try.
void PageWatch::show_load_failure(const LoadFailureOutcome& outcome, const std::string& why) {
  const int seconds = static_cast<int>(outcome.retry_after);
  std::fprintf(stderr,
               "window `%s`: the page could not be loaded (%s); showing a message and trying "
               "again in %d s\n",
               m_label.c_str(), why.c_str(), seconds);
  if (m_failed_url.empty()) m_failed_url = m_start_url;
  m_message_text = outcome.message;
  SetWindowTextW(m_message, to_wide(m_message_text).c_str());
  SetTimer(m_window, kLoadRetry, retry_milliseconds(seconds), nullptr);
  if (std::exchange(m_load_failed, true)) return;
  set_button_text(kTryAgain);
  m_page.show(false);
  relayout();
  SetFocus(m_button);
}

void PageWatch::set_button_text(std::string_view text) {
  m_button_text = text;
  SetWindowTextW(m_button, to_wide(m_button_text).c_str());
}

void PageWatch::stop_retrying() {
  KillTimer(m_window, kLoadRetry);
  if (!std::exchange(m_load_failed, false)) return;
  set_button_text(reload_button_text(window_kind(m_label)));
}

// The message stays while the page is asked for again, so that a failed try shows nothing new.
void PageWatch::try_again(const char* who) {
  KillTimer(m_window, kLoadRetry);
  std::fprintf(stderr, "window `%s`: trying to load the page again (%s)\n", m_label.c_str(), who);
  m_page.load(m_failed_url);
}

void PageWatch::end_page(COREWEBVIEW2_PROCESS_FAILED_KIND kind, PageEndCause cause,
                         const std::string& current_url) {
  stop_retrying();
  KillTimer(m_window, kHangTick);
  m_hang.reset();
  drop_probe();
  m_hang_shown = false;
  m_note_shown = false;
  // The engine closed the view with its browser process: only a new view shows a page again.
  if (kind == COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED) m_view_gone = true;
  const PageEndOutcome outcome = m_ends.on_end(cause, false, m_clock());
  m_to_load = outcome.load;
  std::fprintf(stderr, "window `%s`: %s %s; %s\n", m_label.c_str(), failure_name(kind),
               cause_name(cause), outcome.reload ? "loading the page again" : "showing a message");
  if (outcome.reload) {
    load_again(current_url);
    if (!outcome.note.empty()) {
      m_note_text = outcome.note;
      SetWindowTextW(m_note, to_wide(m_note_text).c_str());
      m_note_shown = true;
      relayout();
    }
    return;
  }
  show_in_place_of_page(std::string(outcome.note));
}

void PageWatch::remake_failed() {
  stop_retrying();
  m_view_gone = true;
  m_ended = true;
  m_note_shown = false;
  m_message_text = "The page could not be shown again.";
  SetWindowTextW(m_message, to_wide(m_message_text).c_str());
  relayout();
  SetFocus(m_button);
}

void PageWatch::load_again(const std::string& current_url) {
  stop_retrying();
  m_ended = false;
  m_hang_shown = false;
  m_note_shown = false;
  KillTimer(m_window, kHangTick);
  m_hang.reset();
  drop_probe();
  relayout();
  m_page.show(true);
  const std::string& url =
      m_to_load == PageToLoad::Same && !current_url.empty() ? current_url : m_start_url;
  if (std::exchange(m_view_gone, false)) {
    m_page.remake(url);
  } else {
    m_page.load(url);
  }
}

bool PageWatch::on_command(WORD id, const std::string& current_url) {
  if (id == kReloadPage && m_load_failed) {
    try_again("the player asked");
  } else if (id == kReloadPage) {
    load_again(current_url);
  } else if (id == kWait) {
    m_hang.wait(m_clock());
    m_hang_shown = false;
    relayout();
  } else if (id == kCloseNote) {
    m_note_shown = false;
    relayout();
  } else if (id == kReloadHung) {
    std::fprintf(stderr, "window `%s`: loading the hung page again\n", m_label.c_str());
    m_to_load = PageToLoad::Same;
    load_again(current_url);
  } else {
    return false;
  }
  return true;
}

bool PageWatch::on_timer(UINT_PTR id) {
  if (id == kLoadRetry) {
    try_again("by itself");
    return true;
  }
  if (id != kHangTick) return false;
  apply(m_hang.on_tick(m_clock()));
  probe();
  return true;
}

void PageWatch::drop_probe() {
  ++m_probe_round;
  m_probing = false;
}

// The engine says when a page stops answering but not when it answers again: a script that
// does nothing, run while the page is hung, comes back once it answers. One at a time, so a
// hung page does not pile them up.
void PageWatch::probe() {
  if (m_probing || !m_hang.hung() || !m_page.probe) return;
  m_probing = true;
  m_page.probe([this, round = m_probe_round] {
    if (round != m_probe_round) return;
    m_probing = false;
    apply(m_hang.on_responsive(true, m_clock()));
  });
}

void PageWatch::apply(HangAction action) {
  if (action == HangAction::Ask) {
    std::fprintf(stderr, "window `%s`: the page is not responding\n", m_label.c_str());
    m_hang_shown = true;
    relayout();
    SetFocus(m_wait);
  }
  // Not hung any more (the page answered): nothing to ask about or to tick for.
  if (!m_hang.hung()) {
    KillTimer(m_window, kHangTick);
    if (std::exchange(m_hang_shown, false)) {
      const HWND focus = GetFocus();
      relayout();
      if (focus == m_wait || focus == m_reload) SetFocus(m_window);
    }
  }
}

void PageWatch::revive(const std::string& current_url) {
  if (m_load_failed && !m_ended) {
    try_again("brought forward");
    return;
  }
  if (!m_ended) return;
  std::fprintf(stderr, "window `%s`: brought forward; loading its page again\n", m_label.c_str());
  load_again(current_url);
}

bool PageWatch::take_focus() {
  if (m_ended || m_load_failed) {
    SetFocus(m_button);
    return true;
  }
  if (m_hang_shown) {
    SetFocus(m_wait);
    return true;
  }
  return false;
}

PageWatch::Showing PageWatch::showing() const {
  Showing now;
  if (m_ended || m_load_failed) {
    now.message = m_message_text;
    now.button = m_button_text;
    return now;
  }
  if (m_note_shown) now.note = m_note_text;
  now.question = m_hang_shown;
  return now;
}

void PageWatch::relayout() {
  RECT client;
  GetClientRect(m_window, &client);
  // The window's own WM_SIZE places the web view in what is left.
  SendMessageW(m_window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
}

RECT PageWatch::layout(RECT client) {
  const MessageLook& look = *m_look;
  const int width = client.right - client.left, height = client.bottom - client.top;
  const int gap = look.scaled(kGap);
  // A button fits its text in the window's font, and is never smaller than the usual size.
  const auto button_size = [&](HWND button, int least_width) {
    const SIZE text = look.text_size(text_of(button).c_str(), 0);
    return SIZE{std::max<int>(least_width, text.cx + look.scaled(kButtonPaddingX)),
                std::max<int>(look.scaled(kButtonHeight), text.cy + look.scaled(kButtonPaddingY))};
  };
  const bool message = m_ended || m_load_failed;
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
  const bool note = m_note_shown && !message;
  ShowWindow(m_note, note ? SW_SHOW : SW_HIDE);
  ShowWindow(m_close_note, note ? SW_SHOW : SW_HIDE);
  if (note) bar(m_note, {m_close_note});
  const bool question = m_hang_shown && !message;
  for (HWND part : {m_hang_text, m_wait, m_reload}) ShowWindow(part, question ? SW_SHOW : SW_HIDE);
  if (question) bar(m_hang_text, {m_wait, m_reload});
  return rest;
}

}  // namespace vellmoor::win32
