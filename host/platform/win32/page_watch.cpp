#include "platform/win32/page_watch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/win32/wide_text.h"

namespace vellmoor::win32 {

namespace {

constexpr WORD kReloadPage = 0x7101, kWait = 0x7102, kReloadHung = 0x7103;
constexpr UINT_PTR kHangTick = 0x7104;
constexpr int kBarHeight = 40, kButtonWidth = 120, kButtonHeight = 28, kGap = 8;

double now_seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

HWND child(HWND parent, const wchar_t* kind, const std::wstring& text, DWORD style, WORD id) {
  HWND made = CreateWindowExW(0, kind, text.c_str(), WS_CHILD | style, 0, 0, 0, 0, parent,
                              reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                              GetModuleHandleW(nullptr), nullptr);
  SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
  return made;
}

const char* failure_name(COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
  return kind == COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED ? "the browser process"
                                                                         : "the page's web process";
}

}  // namespace

PageWatch::PageWatch(HWND window, std::string label, std::string start_url,
                     std::function<void(bool)> show_page,
                     std::function<void(const std::string&)> load)
    : m_window(window),
      m_label(std::move(label)),
      m_start_url(std::move(start_url)),
      m_show_page(std::move(show_page)),
      m_load(std::move(load)),
      m_ends(window_kind(m_label)) {
  m_message = child(window, L"STATIC", L"", SS_CENTER, 0);
  m_button = child(window, L"BUTTON", to_wide(reload_button_text(window_kind(m_label))),
                   BS_DEFPUSHBUTTON | WS_TABSTOP, kReloadPage);
  m_hang_text =
      child(window, L"STATIC", L"This page is not responding. You can wait for it or reload it.",
            SS_LEFTNOWORDWRAP | SS_CENTERIMAGE, 0);
  m_wait = child(window, L"BUTTON", L"&Wait", BS_PUSHBUTTON | WS_TABSTOP, kWait);
  m_reload = child(window, L"BUTTON", L"&Reload", BS_PUSHBUTTON | WS_TABSTOP, kReloadHung);
}

void PageWatch::on_process_failed(COREWEBVIEW2_PROCESS_FAILED_KIND kind,
                                  const std::string& current_url) {
  if (kind == COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE) {
    if (m_ended) return;
    apply(m_hang.on_responsive(false, now_seconds()));
    SetTimer(m_window, kHangTick, 1000, nullptr);
    return;
  }
  // Only the ends that take the page with them: a helper process (GPU, utility) comes back by
  // itself, and a frame's process leaves the page standing.
  if (kind != COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED &&
      kind != COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED)
    return;
  KillTimer(m_window, kHangTick);
  m_hang.reset();
  m_hang_shown = false;
  const PageEndOutcome outcome = m_ends.on_end(PageEndCause::Crashed, false, now_seconds());
  m_to_load = outcome.load;
  std::fprintf(stderr, "window `%s`: %s ended; %s\n", m_label.c_str(), failure_name(kind),
               outcome.reload ? "loading the page again" : "showing a message");
  if (outcome.reload) {
    load_again(current_url);
    return;
  }
  m_ended = true;
  SetWindowTextW(m_message, to_wide(outcome.note).c_str());
  m_show_page(false);
  relayout();
  SetFocus(m_button);
}

void PageWatch::load_again(const std::string& current_url) {
  m_ended = false;
  m_hang_shown = false;
  KillTimer(m_window, kHangTick);
  m_hang.reset();
  relayout();
  m_show_page(true);
  m_load(m_to_load == PageToLoad::Same && !current_url.empty() ? current_url : m_start_url);
}

bool PageWatch::on_command(WORD id, const std::string& current_url) {
  if (id == kReloadPage) {
    load_again(current_url);
  } else if (id == kWait) {
    m_hang.wait(now_seconds());
    m_hang_shown = false;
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
  if (id != kHangTick) return false;
  apply(m_hang.on_tick(now_seconds()));
  return true;
}

void PageWatch::apply(HangAction action) {
  if (action == HangAction::Ask) {
    std::fprintf(stderr, "window `%s`: the page is not responding\n", m_label.c_str());
    m_hang_shown = true;
    relayout();
    SetFocus(m_wait);
  } else if (action == HangAction::Dismiss) {
    m_hang_shown = false;
    KillTimer(m_window, kHangTick);
    relayout();
  }
}

void PageWatch::revive(const std::string& current_url) {
  if (!m_ended) return;
  std::fprintf(stderr, "window `%s`: brought forward; loading its page again\n", m_label.c_str());
  load_again(current_url);
}

void PageWatch::relayout() {
  RECT client;
  GetClientRect(m_window, &client);
  // The window's own WM_SIZE places the web view in what is left.
  SendMessageW(m_window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
}

RECT PageWatch::layout(RECT client) {
  const int width = client.right - client.left, height = client.bottom - client.top;
  ShowWindow(m_message, m_ended ? SW_SHOW : SW_HIDE);
  ShowWindow(m_button, m_ended ? SW_SHOW : SW_HIDE);
  if (m_ended) {
    const int text_height = 60;
    const int top = client.top + (height - text_height - kGap - kButtonHeight) / 2;
    MoveWindow(m_message, client.left + 24, top, std::max(0, width - 48), text_height, TRUE);
    MoveWindow(m_button, client.left + (width - kButtonWidth * 2) / 2, top + text_height + kGap,
               kButtonWidth * 2, kButtonHeight, TRUE);
  }
  const bool bar = m_hang_shown && !m_ended;
  for (HWND part : {m_hang_text, m_wait, m_reload}) ShowWindow(part, bar ? SW_SHOW : SW_HIDE);
  if (!bar) return client;
  const int button_top = client.top + (kBarHeight - kButtonHeight) / 2;
  const int reload_left = client.right - kGap - kButtonWidth;
  const int wait_left = reload_left - kGap - kButtonWidth;
  MoveWindow(m_hang_text, client.left + kGap, client.top, std::max(0, wait_left - 2 * kGap),
             kBarHeight, TRUE);
  MoveWindow(m_wait, wait_left, button_top, kButtonWidth, kButtonHeight, TRUE);
  MoveWindow(m_reload, reload_left, button_top, kButtonWidth, kButtonHeight, TRUE);
  RECT rest = client;
  rest.top += kBarHeight;
  return rest;
}

}  // namespace vellmoor::win32
