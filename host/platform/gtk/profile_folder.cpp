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

std::string_view what_may_be_lost(ProfileFolder folder) {
  switch (folder) {
    case ProfileFolder::Data:
      return "preferences, logins and the game's saves may not be kept once it fills up";
    case ProfileFolder::Cache:
      return "the game's pages and pictures may not be cached, so they are downloaded again";
  }
  return "";
}

std::string amount(std::uint64_t bytes) {
  constexpr std::uint64_t kKiB = 1024;
  constexpr std::uint64_t kMiB = kKiB * 1024;
  if (bytes >= kMiB) return std::to_string(bytes / kMiB) + " MiB";
  if (bytes >= kKiB) return std::to_string(bytes / kKiB) + " KiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

std::string low_room_text(ProfileFolder folder, std::string_view path, std::uint64_t free_bytes) {
  if (free_bytes >= kProfileRoom) return {};
  return "profile: only " + amount(free_bytes) + " free where " + std::string(path) + " is (" +
         amount(kProfileRoom) + " wanted): " + std::string(what_may_be_lost(folder));
}

std::string unwritable_folder_text(ProfileFolder folder, std::string_view path,
                                   std::string_view reason) {
  return "profile: cannot write to " + std::string(path) + " (" + std::string(reason) +
         "): " + std::string(what_is_lost(folder));
}

}  // namespace vellmoor
