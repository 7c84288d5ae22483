/*
 * Lets an address out only when the gesture, the launcher check and the external address check all
 * agree.
 */
#include "policy/new_window_policy.h"

#include "policy/external_url.h"
#include "policy/page_origin.h"

namespace vellmoor {

NewWindowVerdict decide_new_window(std::string_view url, bool player_gesture) {
  return player_gesture && !names_the_launcher(url) && check_external_url(url).ok()
             ? NewWindowVerdict::OpenOutside
             : NewWindowVerdict::Drop;
}

}  // namespace vellmoor
