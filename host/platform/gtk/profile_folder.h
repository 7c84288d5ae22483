// What start-up says when a folder of the web view's profile cannot be written: the folder, the
// system's reason and what the player loses. The launcher runs on without it.
#pragma once

#include <string>
#include <string_view>

namespace vellmoor {

enum class ProfileFolder {
  Data,  // local storage, cookies, the game website's own storage
  Cache  // the web cache
};

// One line, for example "profile: cannot write to /home/p/.local/share/example.vellmoor.launcher
// (Read-only file system): preferences and logins are not kept after the launcher closes".
std::string unwritable_folder_text(ProfileFolder folder, std::string_view path,
                                   std::string_view reason);

}  // namespace vellmoor
