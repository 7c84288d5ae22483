// One WebView2 environment per data folder, shared by every window whose profile is there: the
// windows of the launcher share one browsing profile.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "base/result.h"
#include "config/window_config.h"
#include "platform/win32/com_ptr.h"
#include "platform/win32/webview2_support.h"

namespace vellmoor::win32 {

using EnvironmentReady = std::function<void(Result<ComPtr<ICoreWebView2Environment>>)>;

// The environments by data folder: each made once, on first use, and handed to every window
// that asks, until its browser process is gone.
class EnvironmentSlots {
 public:
  // Starts making an environment; calls the function it is given once, with the outcome.
  using Start = std::function<void(EnvironmentReady settle)>;

  // Calls `ready` with the folder's environment, at once if it is made, else once it is.
  void get(const std::wstring& folder, EnvironmentReady ready, const Start& start);
  // `dead`'s browser process is gone: the next `get` for the folder makes a new environment, as
  // it does after one that could not be made. Every window of the environment hears of it; once
  // one has a new environment in the making or made, the others are handed that one rather than
  // starting yet another.
  void forget(const std::wstring& folder, ICoreWebView2Environment* dead);
  // Lets go of every environment: the run is ending.
  void clear() { m_slots.clear(); }

 private:
  struct Slot;
  std::map<std::wstring, std::shared_ptr<Slot>> m_slots;
};

// Calls `ready` on the loop thread with the environment of the record's data folder, made on
// first use. Loop thread only.
void environment_for(const WindowConfig& config, EnvironmentReady ready);

// The browser process behind `dead` is gone, or `dead` could not make a window's view: the
// record's data folder gets a new environment on the next `environment_for`, unless one was
// already made in its place. Windows whose views it made keep it. Loop thread only.
void forget_environment(const WindowConfig& config, ICoreWebView2Environment* dead);

// The run is ending: the environments are let go of now, before the loop ends, rather than when
// the process's statics go. Loop thread only.
void forget_all_environments();

}  // namespace vellmoor::win32
