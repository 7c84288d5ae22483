// The profile, looked at before the web engine opens it: each SQLite store the engine could not
// read is moved aside in its own folder (never deleted) so that the engine starts a new one, and
// a profile folder that cannot be written, or whose file system is nearly full, is named on
// stderr with what the player loses.
#pragma once

#include <string>

namespace vellmoor::gtk {

// Main thread, before the first web view of the profile. Never fails: what it cannot mend it
// names on stderr, and the launcher runs on.
void check_profile(const std::string& data_dir, const std::string& cache_dir);

}  // namespace vellmoor::gtk
