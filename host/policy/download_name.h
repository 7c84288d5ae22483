// The file name the save dialog proposes for a download. It comes from the page (its download
// attribute, or the website's Content-Disposition, through the engine's suggestion), so it is
// made into one plain file name, safe on Linux and on Windows alike: never a path, never hidden,
// never a device, short enough for any file system. It is only what the dialog starts with: the
// player may still choose any name and folder.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vellmoor {

inline constexpr std::size_t kMaxDownloadNameBytes = 200;
inline constexpr std::size_t kMaxKeptExtensionBytes = 16;  // after the dot
inline constexpr std::string_view kFallbackDownloadName = "download";

// - every byte that is not part of well-formed UTF-8, every control character (C0, DEL, C1),
//   line or paragraph separator (U+2028, U+2029) and bidirectional control (U+061C, U+200E,
//   U+200F, U+202A to U+202E, U+2066 to U+2069), and each of / \ : * ? " < > | becomes "_";
// - a run of dots becomes one dot, so ".." never appears;
// - dots and spaces at the start and at the end go;
// - a name longer than kMaxDownloadNameBytes is cut at the end of a character, keeping its last
//   extension when that is at most kMaxKeptExtensionBytes, and loses the dots and spaces the cut
//   leaves at the end of what is kept before it;
// - a name Windows keeps for a device (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, in any
//   case, with any extension, spaces before the first dot ignored) gets "_" in front;
// - when nothing is left, kFallbackDownloadName.
// A name that already keeps all of these comes back as it was.
std::string safe_download_name(std::string_view suggested);

}  // namespace vellmoor
