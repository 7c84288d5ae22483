/*
 * Leaves a page its own drags and refuses drops from elsewhere.
 */
#include "policy/drop_policy.h"

namespace vellmoor {

DropVerdict decide_drop(DragSource source) {
  return source == DragSource::SameView ? DropVerdict::PageHandles : DropVerdict::Refuse;
}

}  // namespace vellmoor
