/*
 * Decides from facts already gathered whether a stored database is damaged, and builds the names
 * and messages for moving it aside. Nothing here opens a file: a reading comes in with its size
 * and header, wants_sqlite_check tells whether SQLite's verdict is worth getting, and is_damaged
 * then weighs header and verdict together.
 */
#include "platform/gtk/stored_database.h"

#include <array>

namespace vellmoor {

bool header_rules_out_sqlite(const StoredDatabaseReading& reading) {
  if (!reading.exists || reading.size == 0) return false;
  // The whole string is compared, final NUL included, so a 15-byte "SQLite format 3" is ruled out
  // too.
  return reading.header != kSqliteHeader;
}

bool wants_sqlite_check(const StoredDatabaseReading& reading) {
  return reading.exists && reading.size > 0 && reading.size <= kSqliteCheckMaxBytes &&
         !header_rules_out_sqlite(reading);
}

bool is_damaged(const StoredDatabaseReading& reading) {
  if (!reading.exists || reading.size == 0) return false;
  return header_rules_out_sqlite(reading) || reading.verdict == SqliteVerdict::Damaged;
}

std::string aside_name(std::string_view file_name, std::string_view stamp, int attempt) {
  std::string name(file_name);
  name += ".damaged-";
  name += stamp;
  if (attempt > 1) name += "-" + std::to_string(attempt);
  return name;
}

std::string moved_aside_text(std::string_view original, std::string_view aside) {
  return "profile: " + std::string(original) + " could not be read; kept it as " +
         std::string(aside) + " and started a new one";
}

std::string not_moved_text(std::string_view original, std::string_view reason) {
  return "profile: " + std::string(original) + " could not be read and could not be moved aside (" +
         std::string(reason) + "); the web engine may not keep what it holds";
}

namespace {

constexpr std::array<std::string_view, 4> kStoreEndings = {".sqlite", ".sqlite3", ".localstorage",
                                                           ".db"};

bool ends_with(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

}  // namespace

bool is_checked_store(std::string_view relative_path) {
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
  std::string_view name = relative_path.substr(relative_path.rfind('/') + 1);
  for (std::string_view ending : kStoreEndings) {
    // The name must be longer than the ending: a file called just ".sqlite" is no store.
    if (name.size() > ending.size() && ends_with(name, ending)) return true;
  }
  return false;
}

}  // namespace vellmoor
