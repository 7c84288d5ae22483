// The modes in which no environment is ever made (wait, fail, refuse): the launcher finds a
// runtime and makes its window, and its web view never comes.
#pragma once

#include "mode.h"
#include "platform/win32/webview2_support.h"

namespace stand_in {

HRESULT start_failing_environment(
    Mode mode, ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler);

}  // namespace stand_in
