// The web view of one window: its controller in the window's client area, with the record's
// settings and the host's scripts added before any page loads.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "config/window_config.h"
#include "platform/win32/com_ptr.h"
#include "platform/win32/webview2_support.h"

namespace vellmoor::win32 {

// The controller, or the failure's text with the engine's code (S_OK with a controller), which
// decides whether making the view is worth trying again.
using ControllerReady =
    std::function<void(Result<ComPtr<ICoreWebView2Controller>>, HRESULT failure)>;

// Makes the controller in `window` and calls `ready` on the loop thread once the scripts, in
// the order given, are added to every document the view creates.
void make_web_view(HWND window, const WindowConfig& config, ICoreWebView2Environment* environment,
                   std::vector<std::string> scripts, ControllerReady ready);

// Runs the script in the view's page; `done` is called once with the engine's answer, or with
// the failure when the engine refused the script.
void run_page_script(ICoreWebView2* view, const std::string& script,
                     std::function<void(HRESULT)> done);

// The script, made to act in a window's top-level document only.
std::string top_level_only(std::string_view script);

// Runs a script that does nothing in the view's page; `answered` is called once the page ran it,
// never if it fails or the page does not answer.
void probe_page(ICoreWebView2* view, std::function<void()> answered);

// The address of the page the view shows, or empty.
std::string current_source(ICoreWebView2* view);

}  // namespace vellmoor::win32
