/*
 * Pins down the rules for damaged stores and the exact wording of the profile messages, with
 * tables of cases run through plain functions. The readings are filled in by hand, so no file is
 * created and SQLite is never run. The first tests cover the verdict, the choice to ask SQLite,
 * the aside names and the choice of stores; the last ones cover the texts for a profile folder
 * that cannot be written or is short of room.
 */
#include "platform/gtk/stored_database.h"

#include <gtest/gtest.h>

#include "platform/gtk/profile_folder.h"

namespace vellmoor {
namespace {

// Built from the string_view, which carries its length of 16, so the closing NUL is kept. A copy
// made from a plain C string would stop at 15 bytes and every sound case would turn into a damaged
// one.
const std::string kHeader(kSqliteHeader);

TEST(StoredDatabase, DamagedOnlyWhenThereNotEmptyAndNotReadableAsADatabase) {
  struct Case {
    const char* name;
    StoredDatabaseReading reading;
    bool header_rules_out;
    bool damaged;
  };
  // The two expected values differ in one row only, the good header over damaged pages: there the
  // header rules nothing out and SQLite's verdict alone makes the file damaged. In the other
  // damaged rows the header is enough, even where the verdict is NotRun or CouldNotTell.
  const Case cases[] = {
      {"missing", {false, 0, "", SqliteVerdict::NotRun}, false, false},
      // SQLite reads an empty file as an empty database.
      {"empty", {true, 0, "", SqliteVerdict::NotRun}, false, false},
      {"sound", {true, 4096, kHeader, SqliteVerdict::Sound}, false, false},
      {"garbage", {true, 4096, "this is not sqli", SqliteVerdict::NotRun}, true, true},
      {"shorter than a header", {true, 3, "abc", SqliteVerdict::NotRun}, true, true},
      {"the header without its NUL",
       {true, 15, "SQLite format 3", SqliteVerdict::NotRun},
       true,
       true},
      {"a good header over damaged pages",
       {true, 8192, kHeader, SqliteVerdict::Damaged},
       false,
       true},
      // Locked by a launcher that is running, or not readable by this user: left alone.
      {"could not tell", {true, 8192, kHeader, SqliteVerdict::CouldNotTell}, false, false},
      // Whatever SQLite says, a header that is no database's settles it.
      {"garbage SQLite could not open",
       {true, 10, "0123456789", SqliteVerdict::CouldNotTell},
       true,
       true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(header_rules_out_sqlite(c.reading), c.header_rules_out) << c.name;
    EXPECT_EQ(is_damaged(c.reading), c.damaged) << c.name;
  }
}

// SQLite reads the whole file to check it, so a large store is judged by its header alone and
// start-up never waits on a game's large IndexedDB.
TEST(StoredDatabase, SqliteIsAskedOnlyAboutPossibleDatabasesUpToTheSizeLimit) {
  struct Case {
    const char* name;
    StoredDatabaseReading reading;
    bool asked;
  };
  // Each verdict is NotRun because this question comes before SQLite is asked. The limit itself is
  // included: 16777216 bytes is still checked and 16777217 is not. The garbage row is well within
  // the limit, so only its header can turn it away.
  const Case cases[] = {
      {"missing", {false, 0, "", SqliteVerdict::NotRun}, false},
      {"empty", {true, 0, "", SqliteVerdict::NotRun}, false},
      {"a database", {true, 4096, kHeader, SqliteVerdict::NotRun}, true},
      {"at the limit", {true, kSqliteCheckMaxBytes, kHeader, SqliteVerdict::NotRun}, true},
      {"over the limit", {true, kSqliteCheckMaxBytes + 1, kHeader, SqliteVerdict::NotRun}, false},
      {"garbage", {true, 4096, "this is not sqli", SqliteVerdict::NotRun}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(wants_sqlite_check(c.reading), c.asked) << c.name;
}

TEST(StoredDatabase, AsideNamesKeepTheOriginalNameAndNeverRepeat) {
  struct Case {
    const char* file;
    int attempt;
    const char* aside;
  };
  // The first attempt carries no number and the second adds "-2", so there is never a "-1". The
  // row for attempt 10 shows that the number is written in full, without padding.
  const Case cases[] = {
      {"cookies.sqlite", 1, "cookies.sqlite.damaged-20261215-183000"},
      {"cookies.sqlite", 2, "cookies.sqlite.damaged-20261215-183000-2"},
      {"cookies.sqlite", 10, "cookies.sqlite.damaged-20261215-183000-10"},
      {"vellmoor_localhost_0.localstorage", 1,
       "vellmoor_localhost_0.localstorage.damaged-20261215-183000"},
  };
  for (const Case& c : cases) EXPECT_EQ(aside_name(c.file, "20261215-183000", c.attempt), c.aside);
  // An aside file is no store of its own: the next run does not check it again.
  EXPECT_FALSE(is_checked_store(aside_name("cookies.sqlite", "20261215-183000", 1)));
}

TEST(StoredDatabase, TheEnginesSqliteStoresAreCheckedAndNothingElse) {
  struct Case {
    const char* path;
    bool checked;
  };
  // The match is on the end of the last path component. "dir.sqlite/file" fails because its ending
  // sits on a folder, ".sqlite" because nothing precedes the ending, and "cookies.sqlite-wal"
  // because the companion's suffix comes after it.
  const Case cases[] = {
      {"cookies.sqlite", true},
      {"localstorage/vellmoor_localhost_0.localstorage", true},
      {"databases/indexeddb/v1/http_127.0.0.1_41753/6CA5/IndexedDB.sqlite3", true},
      {"storage/abc/def/LocalStorage/localstorage.sqlite3", true},
      {"ResourceLoadStatistics/observations.db", true},
      // SQLite's own companions move with their database; they are not judged alone.
      {"cookies.sqlite-wal", false},
      {"cookies.sqlite-shm", false},
      {"cookies.sqlite-journal", false},
      {"storage/salt", false},
      {"storage/abc/abc/origin", false},
      {"mediakeys/v1/salt", false},
      {".sqlite", false},
      {"dir.sqlite/file", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_checked_store(c.path), c.checked) << c.path;
}

// The texts are compared whole, so a change of wording in either function has to be made here as
// well.
TEST(StoredDatabase, TheLinesNameBothFiles) {
  EXPECT_EQ(moved_aside_text("/p/cookies.sqlite", "/p/cookies.sqlite.damaged-20261215-183000"),
            "profile: /p/cookies.sqlite could not be read; kept it as "
            "/p/cookies.sqlite.damaged-20261215-183000 and started a new one");
  EXPECT_EQ(not_moved_text("/p/cookies.sqlite", "Permission denied"),
            "profile: /p/cookies.sqlite could not be read and could not be moved aside "
            "(Permission denied); the web engine may not keep what it holds");
}

TEST(ProfileFolder, NamesTheFolderTheReasonAndWhatIsLost) {
  struct Case {
    ProfileFolder folder;
    const char* reason;
    const char* text;
  };
  // The two Data rows differ only in the reason, which must appear unchanged between the
  // parentheses. The Cache row shows that the loss described depends on the folder: pages are
  // downloaded again, but no preferences or logins are mentioned.
  const Case cases[] = {
      {ProfileFolder::Data, "Read-only file system",
       "profile: cannot write to /d (Read-only file system): preferences and logins are not "
       "kept after the launcher closes"},
      {ProfileFolder::Data, "No space left on device",
       "profile: cannot write to /d (No space left on device): preferences and logins are not "
       "kept after the launcher closes"},
      {ProfileFolder::Cache, "Not a directory",
       "profile: cannot write to /d (Not a directory): nothing is cached, so the game's pages "
       "and pictures are downloaded again each run"},
  };
  for (const Case& c : cases) EXPECT_EQ(unwritable_folder_text(c.folder, "/d", c.reason), c.text);
}

TEST(ProfileFolder, SaysSoWhenTheFileSystemIsShortOfRoom) {
  struct Case {
    ProfileFolder folder;
    std::uint64_t free_bytes;
    const char* text;  // "" for nothing said
  };
  // Amounts are rounded down to a whole unit: 48 * 1024 + 1 bytes reads as 48 KiB, and one byte
  // under kProfileRoom as 99 MiB, so the line never claims the 100 MiB it says is wanted. Exactly
  // kProfileRoom is enough and gives an empty text.
  const Case cases[] = {
      {ProfileFolder::Data, 0,
       "profile: only 0 bytes free where /d is (100 MiB wanted): preferences, logins and the "
       "game's saves may not be kept once it fills up"},
      {ProfileFolder::Data, 48 * 1024 + 1,
       "profile: only 48 KiB free where /d is (100 MiB wanted): preferences, logins and the "
       "game's saves may not be kept once it fills up"},
      {ProfileFolder::Cache, kProfileRoom - 1,
       "profile: only 99 MiB free where /d is (100 MiB wanted): the game's pages and pictures "
       "may not be cached, so they are downloaded again"},
      {ProfileFolder::Cache, kProfileRoom, ""},
      {ProfileFolder::Data, UINT64_MAX, ""},
  };
  // The free byte count labels a failure, since several rows share the same folder.
  for (const Case& c : cases)
    EXPECT_EQ(low_room_text(c.folder, "/d", c.free_bytes), c.text) << c.free_bytes;
}

}  // namespace
}  // namespace vellmoor
