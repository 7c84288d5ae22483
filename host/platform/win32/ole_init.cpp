/*
 * Initialises OLE on the calling thread and turns two particular failure codes into errors,
 * treating other results as success.
 */
#include "platform/win32/ole_init.h"

#include <ole2.h>

namespace vellmoor::win32 {

Status init_ole_for_drag_and_drop() {
  switch (OleInitialize(nullptr)) {
    case OLE_E_WRONGCOMPOBJ:
      return Error{"OleInitialize failed: OLE_E_WRONGCOMPOBJ"};
    case RPC_E_CHANGED_MODE:
      return Error{"OleInitialize failed: RPC_E_CHANGED_MODE"};
    default:
      return ok_status();
  }
}

}  // namespace vellmoor::win32
