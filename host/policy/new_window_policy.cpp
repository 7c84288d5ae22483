#include "policy/new_window_policy.h"

#include "policy/external_url.h"

namespace vellmoor {

NewWindowVerdict decide_new_window(std::string_view url, bool player_gesture) {
  return player_gesture && check_external_url(url).ok() ? NewWindowVerdict::OpenOutside
                                                        : NewWindowVerdict::Drop;
}

}  // namespace vellmoor
