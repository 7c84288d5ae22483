/*
 * Builds the one-line start-up messages about a profile folder from its kind, its path and either
 * a reason or a byte count; it prints nothing and touches no file.
 */
#include "platform/gtk/profile_folder.h"

namespace vellmoor {

namespace {

// What the player loses with each folder: when it cannot be written, and when it is short of room.
struct Loss {
  // Both views point at string literals, so they stay valid after loss_of returns.
  std::string_view unwritable;
  std::string_view short_of_room;
};

Loss loss_of(ProfileFolder folder) {
  if (folder == ProfileFolder::Cache)
    return {"nothing is cached, so the game's pages and pictures are downloaded again each run",
            "the game's pages and pictures may not be cached, so they are downloaded again"};
  return {"preferences and logins are not kept after the launcher closes",
          "preferences, logins and the game's saves may not be kept once it fills up"};
}

// Division drops the remainder, so an amount is never overstated: 104857599 bytes, one short of
// kProfileRoom, reads 99 MiB and not 100.
std::string amount(std::uint64_t bytes) {
  constexpr std::uint64_t kKiB = 1024;
  constexpr std::uint64_t kMiB = kKiB * 1024;
  if (bytes >= kMiB) return std::to_string(bytes / kMiB) + " MiB";
  if (bytes >= kKiB) return std::to_string(bytes / kKiB) + " KiB";
  return std::to_string(bytes) + " bytes";
}

}  // namespace

std::string low_room_text(ProfileFolder folder, std::string_view path, std::uint64_t free_bytes) {
  // Exactly kProfileRoom is enough; the empty string tells the caller to print nothing.
  if (free_bytes >= kProfileRoom) return {};
  return "profile: only " + amount(free_bytes) + " free where " + std::string(path) + " is (" +
         amount(kProfileRoom) + " wanted): " + std::string(loss_of(folder).short_of_room);
}

std::string unwritable_folder_text(ProfileFolder folder, std::string_view path,
                                   std::string_view reason) {
  return "profile: cannot write to " + std::string(path) + " (" + std::string(reason) +
         "): " + std::string(loss_of(folder).unwritable);
}

}  // namespace vellmoor
