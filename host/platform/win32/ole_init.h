// OLE on the loop thread, for a window whose record enables drag and drop.
#pragma once

#include "base/result.h"

namespace vellmoor::win32 {

// Already initialised is fine; the two results that mean the thread's COM cannot host OLE fail,
// naming their code; any other failure is ignored.
Status init_ole_for_drag_and_drop();

}  // namespace vellmoor::win32
