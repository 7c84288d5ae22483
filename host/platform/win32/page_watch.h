// What a window shows when the engine process behind its page ends or stops answering: the
// core's PageEnds and HangWatch decide, and this carries it out with native child windows over
// the web view: a message with a button that loads the page again, and a bar asking whether to
// wait for a hung page or reload it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "platform/win32/webview2_support.h"
#include "windows/page_end.h"
#include "windows/page_hang.h"

namespace vellmoor::win32 {

class PageWatch {
 public:
  // `show_page` hides or shows the web view; `load` loads the given page in it.
  PageWatch(HWND window, std::string label, std::string start_url,
            std::function<void(bool)> show_page, std::function<void(const std::string&)> load);
  PageWatch(const PageWatch&) = delete;
  PageWatch& operator=(const PageWatch&) = delete;

  void on_process_failed(COREWEBVIEW2_PROCESS_FAILED_KIND kind, const std::string& current_url);
  // WM_COMMAND from one of the watch's buttons; false for any other.
  bool on_command(WORD id, const std::string& current_url);
  // WM_TIMER for the watch's tick; false for any other.
  bool on_timer(UINT_PTR id);
  // Places the children in the client area and gives back the part left for the web view.
  RECT layout(RECT client);
  // The window came forward: a page that ended loads again.
  void revive(const std::string& current_url);

 private:
  void load_again(const std::string& current_url);
  void apply(HangAction action);
  void relayout();

  HWND m_window;
  std::string m_label;
  std::string m_start_url;
  std::function<void(bool)> m_show_page;
  std::function<void(const std::string&)> m_load;
  PageEnds m_ends;
  HangWatch m_hang;
  PageToLoad m_to_load = PageToLoad::Same;
  bool m_ended = false;
  bool m_hang_shown = false;
  HWND m_message = nullptr, m_button = nullptr;
  HWND m_hang_text = nullptr, m_wait = nullptr, m_reload = nullptr;
};

}  // namespace vellmoor::win32
