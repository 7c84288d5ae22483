/*
 * Takes a page's download through the host's events and writes it to disk. A download with a
 * navigation raises NavigationStarting and waits in become_download while the network holds the
 * answer; one without goes straight to raise_download_starting, where both ways meet. The steps
 * run from the loop and carry the view's number, not its pointer, so each looks the view up again
 * and gives up with an empty result if it went meanwhile. `done` is handed from step to step until
 * the one that ends the download calls it.
 */
#include "download.h"

#include <shlobj.h>

#include "connection.h"
#include "download_args.h"
#include "loop.h"
#include "navigation.h"
#include "navigation_args.h"
#include "network.h"
#include "sha256.h"
#include "text.h"
#include "web_view.h"

namespace stand_in {

namespace {

using vellmoor::win32::ComPtr;

// The player's Downloads folder, as the runtime saves a download by default.
std::string downloads_folder() {
  PWSTR path = nullptr;
  std::string folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Downloads, KF_FLAG_DEFAULT, nullptr, &path)))
    folder = utf8(path);
  // Freed whether or not the call succeeded, as SHGetKnownFolderPath asks; a null pointer is fine
  // here.
  CoTaskMemFree(path);
  return folder;
}

// Writes the bytes to `path`, making its folder if need be and replacing a file that is there;
// an error text, or empty.
std::string write_file(const std::string& path, const std::string& bytes) {
  const std::wstring file = wide(path);
  const auto separator = file.find_last_of(L"\\/");
  if (separator != std::wstring::npos) {
    const std::wstring folder = file.substr(0, separator);
    // Makes the missing parents too, and returns its error code instead of setting the last error.
    // A folder that is already there is no failure.
    const int made = SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    if (made != ERROR_SUCCESS && made != ERROR_ALREADY_EXISTS && made != ERROR_FILE_EXISTS)
      return "the folder could not be made (" + std::to_string(made) + ")";
  }
  // Share mode 0 keeps others from opening the file until the handle is closed.
  HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    return "the file could not be opened (" + std::to_string(GetLastError()) + ")";
  DWORD written = 0;
  const BOOL wrote =
      WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(handle);
  if (!wrote || written != bytes.size())
    return "the file could not be written (" + std::to_string(GetLastError()) + ")";
  return {};
}

void raise_download_starting(int number, PageDownload download,
                             std::function<void(std::optional<nlohmann::json>)> done) {
  WebView* view = find_view(number);
  if (!view || !view->alive()) return done(std::nullopt);
  const std::string path = download.suggested_path.empty()
                               ? downloads_folder() + "\\" + download.name
                               : download.suggested_path;
  // Without a suggested path, a download named "save.zip" starts out as "save.zip" in the
  // Downloads folder; the host may still change that in its handler.
  auto args = ComPtr<DownloadStartingArgs>::adopt(
      new DownloadStartingArgs(download.uri, download.mime, path));
  view->m_DownloadStarting.raise(static_cast<ICoreWebView2*>(view), args.get());
  // The answers are read inside this function and not before, because a handler with a deferral
  // may set them after it returned. Holding `args` keeps them alive until then.
  args->deferral().after_handlers([number, args, download = std::move(download), done] {
    nlohmann::json result = {{"navigation_cancelled", false},
                             {"cancel", args->cancelled()},
                             {"handled", args->handled()},
                             {"result_file_path", args->result_path()},
                             {"written", false}};
    if (args->cancelled()) {
      args->operation().set_state(COREWEBVIEW2_DOWNLOAD_STATE_INTERRUPTED);
    } else if (const std::string error = write_file(args->result_path(), download.bytes);
               !error.empty()) {
      // A failed write leaves the same state as a cancelled download; `error` in the result tells
      // them apart.
      args->operation().set_state(COREWEBVIEW2_DOWNLOAD_STATE_INTERRUPTED);
      result["error"] = error;
    } else {
      args->operation().set_state(COREWEBVIEW2_DOWNLOAD_STATE_COMPLETED);
      result["written"] = true;
      result["length"] = download.bytes.size();
      result["sha256"] = sha256_hex(download.bytes);
    }
    // A copy takes the two extra fields, so `done` gets the result without them.
    nlohmann::json event = result;
    event["view"] = number;
    event["uri"] = download.uri;
    report("download", event);
    done(result);
  });
}

// The navigation's answer is a download: once the server answers (the test may hold it), the
// navigation ends with no document, and DownloadStarting follows.
void become_download(int number, PageDownload download,
                     std::function<void(std::optional<nlohmann::json>)> done) {
  if (network_outcome(download.uri).hold) {
    // The whole step runs again after a change, so an address that is still held goes on waiting.
    when_network_changes([number, download = std::move(download), done = std::move(done)] {
      become_download(number, download, done);
    });
    return;
  }
  WebView* view = find_view(number);
  if (!view || !view->alive()) return done(std::nullopt);
  // Ends the navigation that start_download marked as under way.
  view->navigation_without_document();
  raise_download_starting(number, std::move(download), std::move(done));
}

}  // namespace

void start_download(int number, PageDownload download,
                    std::function<void(std::optional<nlohmann::json>)> done) {
  post([number, download = std::move(download), done = std::move(done)]() mutable {
    WebView* view = find_view(number);
    if (!view || !view->alive()) return done(std::nullopt);
    // An empty `user` is not the same as false: empty skips the navigation, while false still
    // raises NavigationStarting, as one the player did not start.
    if (!download.user) {
      raise_download_starting(number, std::move(download), std::move(done));
      return;
    }
    auto args = ComPtr<NavigationStartingArgs>::adopt(
        new NavigationStartingArgs(download.uri, *download.user, next_navigation_id()));
    view->m_NavigationStarting.raise(static_cast<ICoreWebView2*>(view), args.get());
    // Read as soon as the handlers return: this event waits for no deferral.
    const bool cancel = args->cancelled();
    report("navigation_starting", {{"view", number},
                                   {"uri", download.uri},
                                   {"user", *download.user},
                                   {"frame", false},
                                   {"cancel", cancel}});
    if (cancel) {
      done(nlohmann::json{{"navigation_cancelled", true}});
      return;
    }
    view->navigation_under_way();
    post([number, download = std::move(download), done = std::move(done)]() mutable {
      become_download(number, std::move(download), std::move(done));
    });
  });
}

}  // namespace stand_in
