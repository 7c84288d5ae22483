// Trims the engine's own context menu to what the core's rule keeps in the window.
#pragma once

#include <string_view>

#include "platform/win32/webview2_support.h"
#include "policy/context_menu_policy.h"
#include "windows/window_kind.h"

namespace vellmoor::win32 {

// The core's action for an item the engine names ("copy", "saveImageAs"); Unknown for a name it
// does not list.
MenuAction menu_action_of(std::string_view name);

HRESULT on_context_menu_requested(WindowKind window,
                                  ICoreWebView2ContextMenuRequestedEventArgs* args);

}  // namespace vellmoor::win32
