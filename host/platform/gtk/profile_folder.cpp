#include "platform/gtk/profile_folder.h"

namespace vellmoor {

namespace {

std::string_view what_is_lost(ProfileFolder folder) {
  switch (folder) {
    case ProfileFolder::Data:
      return "preferences and logins are not kept after the launcher closes";
    case ProfileFolder::Cache:
      return "nothing is cached, so the game's pages and pictures are downloaded again each run";
  }
  return "";
}

}  // namespace

std::string unwritable_folder_text(ProfileFolder folder, std::string_view path,
                                   std::string_view reason) {
  return "profile: cannot write to " + std::string(path) + " (" + std::string(reason) +
         "): " + std::string(what_is_lost(folder));
}

}  // namespace vellmoor
