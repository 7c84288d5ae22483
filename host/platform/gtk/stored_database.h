// The web engine's SQLite stores in the profile (the cookie store, local storage and the like):
// whether one is damaged beyond the engine's reading, and the name it is kept under when it is
// moved aside so that the engine can start a new one. Nothing is ever deleted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vellmoor {

// What SQLite said when the file was opened read-only and checked (`PRAGMA quick_check`).
enum class SqliteVerdict {
  NotRun,       // the file was not opened (missing, or its header already told)
  Sound,        // quick_check answered "ok"
  Damaged,      // not a database, corrupt, or quick_check found faults
  CouldNotTell  // busy, locked, not readable, out of memory: no reason to touch the file
};

struct StoredDatabaseReading {
  bool exists = false;
  std::uintmax_t size = 0;
  std::string header;  // the first 16 bytes, or fewer when the file is shorter
  SqliteVerdict verdict = SqliteVerdict::NotRun;
};

// The 16 bytes every SQLite database file begins with.
inline constexpr std::string_view kSqliteHeader{"SQLite format 3\0", 16};

// True when a file's header alone shows it is no SQLite database, so SQLite need not be asked.
// An empty file is an empty database to SQLite.
bool header_rules_out_sqlite(const StoredDatabaseReading& reading);

// SQLite's own check reads the whole file, which start-up should not wait for on a large store
// (a game's IndexedDB can hold hundreds of megabytes). Up to this size a store is also checked
// by SQLite; a larger one only by its header.
inline constexpr std::uintmax_t kSqliteCheckMaxBytes = 16 * 1024 * 1024;

// True when SQLite should be asked about a file: its header leaves it possible that it is a
// database, it is not empty, and it is no larger than kSqliteCheckMaxBytes.
bool wants_sqlite_check(const StoredDatabaseReading& reading);

// Damaged: a file that is there, is not empty, and either does not begin as a database does or
// was judged damaged by SQLite. A file SQLite could not judge is left as it is.
bool is_damaged(const StoredDatabaseReading& reading);

// The name a damaged file is kept under in its own folder: "cookies.sqlite" becomes
// "cookies.sqlite.damaged-20261215-183000" for the given UTC time stamp ("YYYYmmdd-HHMMSS"); a
// second attempt, when that name is taken, adds "-2", and so on.
std::string aside_name(std::string_view file_name, std::string_view stamp, int attempt);

// The files SQLite keeps beside a database, which move aside with it.
inline constexpr std::string_view kSqliteCompanions[] = {"-wal", "-shm", "-journal"};

// The stderr line for a file moved aside, naming both files.
std::string moved_aside_text(std::string_view original, std::string_view aside);

// The stderr line for a damaged file that could not be moved, with the system's reason.
std::string not_moved_text(std::string_view original, std::string_view reason);

// Whether a file of the profile is one of the engine's SQLite stores the host checks, by its
// path relative to the profile folder ("/"-separated): the cookie store and the SQLite files of
// the page storage. SQLite's companion files are not stores of their own.
bool is_checked_store(std::string_view relative_path);

}  // namespace vellmoor
