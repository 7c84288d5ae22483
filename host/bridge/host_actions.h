// What the bridge's commands ask of the platform. The platform implements it; every member may
// be called from any worker thread at the same time as the others, and hands whatever touches a
// native window to the event loop thread itself.
#pragma once

#include <string>

#include "base/result.h"
#include "config/window_config.h"

namespace vellmoor {

class HostActions {
 public:
  virtual ~HostActions() = default;

  // Makes the window and its web view on the event loop thread and returns without waiting.
  // The label is already registered in the WindowRegistry; if making the window fails, or once
  // it is destroyed, the platform removes it there again. `url` is what the web view loads
  // (already resolved; an asset path has become a URL of the asset origin).
  virtual void create_window(const WindowConfig& config, std::string url) = 0;

  // Brings the window to the front with the keyboard focus when it is visible and not
  // minimized; leaves a hidden or minimized window as it is. Returns once the event loop has
  // done it. A label whose window went away meanwhile is ignored.
  virtual void focus_window(const std::string& label) = 0;

  // Raises the window's close request on the event loop, as its title bar's close button does,
  // and returns without waiting for the window to go. A label whose window went away meanwhile
  // is ignored.
  virtual void close_window(const std::string& label) = 0;

  // Hands the URL, unchanged and never through a shell, to the system's default handler for
  // its scheme. Fails with the system's description, followed by " (os error N)" when the
  // system gives an error number. The URL has passed check_external_url, so it holds no NUL and
  // its C string is all of it.
  virtual Status open_url(const std::string& url) = 0;
};

}  // namespace vellmoor
