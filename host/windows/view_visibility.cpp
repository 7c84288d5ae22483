#include "windows/view_visibility.h"

namespace vellmoor {

bool view_visible(const WatchDisplay& shown, bool minimised) {
  // The bars (a note, the hang question) stand over a page the player still sees.
  return !minimised && shown.message.empty();
}

}  // namespace vellmoor
