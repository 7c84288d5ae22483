// The host's windows by label, shared by worker tasks and the event loop.
#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "base/result.h"

namespace vellmoor {

// Whether the window carries a web view labelled like itself. Every window of this program
// does; the distinction only decides which of the two "already exists" texts a clash gets.
enum class WithWebView { Yes, No };

class WindowRegistry {
 public:
  struct Removal {
    bool removed;           // false when no window had the label
    std::size_t remaining;  // windows left afterwards; the event loop ends at zero
  };

  // Checks that no web view and no window has the label and registers it, as one step: of two
  // registrations of one label, exactly one passes. Texts:
  //   "a webview with label `{label}` already exists"
  //   "a window with label `{label}` already exists"
  Status try_register(const std::string& label, WithWebView web_view = WithWebView::Yes);

  // Called once the native window is destroyed, or when making it failed after registration.
  Removal remove(const std::string& label);

  bool contains(const std::string& label) const;
  std::vector<std::string> labels() const;

 private:
  mutable std::mutex m_mutex;
  std::map<std::string, WithWebView> m_windows;
};

}  // namespace vellmoor
