// A download the page starts, as the runtime carries it out. A link the page follows to a file
// raises NavigationStarting first (with whether the player started it); a navigation that becomes
// a download commits nothing, so the page stays as it was. If it goes on, DownloadStarting is
// raised later, with ResultFilePath where the runtime would save the file by itself: the
// player's Downloads folder and the name the page suggested. Once its handlers returned and any
// deferral taken in them is completed, a download that is not cancelled is written to
// ResultFilePath (its folder made if need be, a file there replaced); a cancelled one writes
// nothing.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace stand_in {

struct PageDownload {
  std::string uri;
  std::string mime;
  std::string bytes;
  // The runtime's default path; empty for the Downloads folder and `name`.
  std::string suggested_path;
  std::string name;
  // Whether a navigation to the file comes first, and whether the player started it; none when
  // the page starts the download without one, as Chromium starts a link with `download` (a
  // game's export of a Blob or a data: address): DownloadStarting alone.
  std::optional<bool> user;
};

// `done` gets nothing when the view went first, else what happened: `navigation_cancelled` (the
// host cancelled the navigation, so no download started), or `cancel`, `handled`,
// `result_file_path`, `written` with the `length` and `sha256` of what was written, and `error`
// when the file could not be written. The same, with `view` and `uri`, is reported as a `download`
// event.
void start_download(int view, PageDownload download,
                    std::function<void(std::optional<nlohmann::json>)> done);

}  // namespace stand_in
