// What start-up says when a folder of the web view's profile cannot be written, or sits on a file
// system too full for the engine to keep what it writes: the folder, the reason and what the
// player loses. The launcher runs on without it.
#pragma once

#include <cstdint>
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

// The room a profile folder's file system should have free at start: a game's pages and pictures
// in the cache run to tens of megabytes, its saves and the cookie and storage databases to a few
// more, and SQLite needs room for a journal as large as what it changes while it writes.
inline constexpr std::uint64_t kProfileRoom = 100ull * 1024 * 1024;

// One line when `free_bytes` (what the user may still write there) is short of kProfileRoom,
// for example "profile: only 48 KiB free where /home/p/.cache/example.vellmoor.launcher is
// (100 MiB wanted): the game's pages and pictures may not be cached, ..."; else empty.
std::string low_room_text(ProfileFolder folder, std::string_view path, std::uint64_t free_bytes);

}  // namespace vellmoor
