/*
 * Tests the profile's folders and stores at start and reports trouble on stderr instead of
 * returning it. check_profile first probes both folders with a real write, creating them if need
 * be, then measures the free room where that write worked. Last it walks the data folder: each
 * checked store is read, SQLite's own check runs if the reading warrants it, and the damaged
 * stores are renamed. The renames have to come before the engine opens the files, since an open
 * database would follow its file to the new name.
 */
#include "platform/gtk/profile_check.h"

#include <fcntl.h>
#include <glib.h>
#include <sqlite3.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/gtk/profile_folder.h"
#include "platform/gtk/stored_database.h"

namespace vellmoor::gtk {

namespace {

namespace fs = std::filesystem;

// Makes the folder if need be and writes a small file in it, as the engine would. The reason
// when that fails, else nothing.
std::optional<std::string> write_problem(const std::string& folder) {
  if (g_mkdir_with_parents(folder.c_str(), 0700) != 0) return std::string(g_strerror(errno));
  std::string probe = folder + "/.write-check-" + std::to_string(getpid());
  // O_EXCL makes the open fail if the name exists, so the later unlink removes only a file made
  // here.
  int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return std::string(g_strerror(errno));
  // A block, not a byte: a full file system may still have room in an inode for a byte.
  std::vector<char> block(4096, '\0');
  ssize_t written = write(fd, block.data(), block.size());
  // Saved at once, since close and unlink may overwrite errno.
  int write_error = errno;
  close(fd);
  unlink(probe.c_str());
  // A short write sets no errno: 1024 of 4096 bytes written is reported as a full disk.
  if (written != static_cast<ssize_t>(block.size()))
    return std::string(g_strerror(written < 0 ? write_error : ENOSPC));
  return std::nullopt;
}

SqliteVerdict sqlite_verdict(const std::string& path) {
  sqlite3* db = nullptr;
  int code = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  SqliteVerdict verdict = SqliteVerdict::CouldNotTell;
  if (code == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    code = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &statement, nullptr);
    if (code == SQLITE_OK) {
      code = sqlite3_step(statement);
      if (code == SQLITE_ROW) {
        auto* answer = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        verdict = answer && std::strcmp(answer, "ok") == 0 ? SqliteVerdict::Sound
                                                           : SqliteVerdict::Damaged;
      }
    }
    sqlite3_finalize(statement);
  }
  // Extended result codes keep the primary one in the low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xff
  // is 11, SQLITE_CORRUPT. Other failures, such as a locked database, stay CouldNotTell.
  int primary = code & 0xff;
  if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) verdict = SqliteVerdict::Damaged;
  sqlite3_close(db);
  return verdict;
}

StoredDatabaseReading read_store(const fs::path& path) {
  StoredDatabaseReading reading;
  std::error_code error;
  reading.size = fs::file_size(path, error);
  if (error) return reading;  // gone, or not to be read: nothing to judge
  reading.exists = true;
  std::ifstream file(path, std::ios::binary);
  char header[kSqliteHeader.size()];
  file.read(header, sizeof header);
  reading.header.assign(header, static_cast<std::size_t>(file.gcount()));
  // A file shorter than the header fails the read too, but with eof set; its few bytes are kept
  // for judging.
  if (!file && !file.eof()) {
    reading.exists = false;  // not readable by this user: leave it to the engine
    return reading;
  }
  if (wants_sqlite_check(reading)) reading.verdict = sqlite_verdict(path.string());
  return reading;
}

std::string utc_stamp() {
  GDateTime* now = g_date_time_new_now_utc();
  gchar* text = g_date_time_format(now, "%Y%m%d-%H%M%S");
  std::string stamp(text);
  g_free(text);
  g_date_time_unref(now);
  return stamp;
}

void move_aside(const fs::path& original) {
  const std::string stamp = utc_stamp();
  std::error_code error;
  for (int attempt = 1; attempt <= 1000; ++attempt) {
    fs::path aside =
        original.parent_path() / aside_name(original.filename().string(), stamp, attempt);
    // symlink_status does not follow links, so a dangling link counts as a taken name; rename
    // would replace it.
    if (fs::exists(fs::symlink_status(aside, error))) continue;
    fs::rename(original, aside, error);
    if (error) break;
    // Left under the old name, these would sit beside the new database the engine creates there;
    // each keeps its suffix next to the moved file.
    for (std::string_view companion : kSqliteCompanions) {
      fs::path beside = original.string() + std::string(companion);
      std::error_code ignored;
      if (fs::exists(fs::symlink_status(beside, ignored)))
        fs::rename(beside, aside.string() + std::string(companion), ignored);
    }
    std::fprintf(stderr, "%s\n", moved_aside_text(original.string(), aside.string()).c_str());
    return;
  }
  std::string reason = error ? error.message() : "every aside name is taken";
  std::fprintf(stderr, "%s\n", not_moved_text(original.string(), reason).c_str());
}

void repair_stores(const std::string& data_dir) {
  std::error_code error;
  std::vector<fs::path> damaged;
  fs::recursive_directory_iterator walk(data_dir, fs::directory_options::skip_permission_denied,
                                        error);
  for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
    std::error_code kind_error;
    if (!walk->is_regular_file(kind_error)) continue;
    std::string relative = fs::relative(walk->path(), data_dir, kind_error).generic_string();
    if (kind_error || !is_checked_store(relative)) continue;
    if (is_damaged(read_store(walk->path()))) damaged.push_back(walk->path());
  }
  // Renamed only after the walk, so the iterator does not meet folders changing under it or a file
  // just moved aside.
  for (const fs::path& path : damaged) move_aside(path);
}

}  // namespace

void check_profile(const std::string& data_dir, const std::string& cache_dir) {
  for (auto [folder, path] :
       {std::pair{ProfileFolder::Data, &data_dir}, std::pair{ProfileFolder::Cache, &cache_dir}}) {
    if (auto problem = write_problem(*path)) {
      std::fprintf(stderr, "%s\n", unwritable_folder_text(folder, *path, *problem).c_str());
      continue;
    }
    struct statvfs room {};
    if (statvfs(path->c_str(), &room) != 0) continue;
    // f_bavail counts blocks of f_frsize bytes: 25000 blocks of 4096 are 102400000 bytes, under
    // the 104857600 wanted, so a line is printed. The cast widens before the multiplication.
    const std::string low =
        low_room_text(folder, *path, static_cast<std::uint64_t>(room.f_bavail) * room.f_frsize);
    if (!low.empty()) std::fprintf(stderr, "%s\n", low.c_str());
  }
  repair_stores(data_dir);
}

}  // namespace vellmoor::gtk
