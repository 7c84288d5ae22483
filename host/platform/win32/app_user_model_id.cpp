#include "platform/win32/app_user_model_id.h"

#include <windows.h>
// After windows.h.
#include <shobjidl.h>

#include "config/package_info.h"
#include "platform/win32/wide_text.h"

namespace vellmoor::win32 {

void set_app_user_model_id() {
  // A refusal leaves the system's own grouping, as before: nothing for the player to be told.
  SetCurrentProcessExplicitAppUserModelID(to_wide(package::kAppUserModelId).c_str());
}

}  // namespace vellmoor::win32
