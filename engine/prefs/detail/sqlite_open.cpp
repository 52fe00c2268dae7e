#include "engine/prefs/detail/sqlite_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/plain_file.h"

namespace engine::prefs::detail {
namespace {

// The whole file format. STRICT keeps each value's type as bound (a text "42" stays a text).
constexpr std::string_view kCreateTable =
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, "
    "value ANY NOT NULL CHECK (typeof(value) IN ('integer', 'text'))) STRICT";
constexpr std::string_view kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr std::string_view kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr std::string_view kSelectAll = "SELECT key, value FROM prefs";
constexpr std::string_view kSchemaObjects = "SELECT type, name FROM sqlite_schema ORDER BY rowid";
constexpr std::string_view kStoreColumns = "SELECT name FROM pragma_table_info('prefs') ORDER BY cid";
constexpr std::string_view kStoreColumnNames[] = {"key", "value"};

// The outcome of one step of opening: empty when the step passed.
using Check = std::optional<DbError>;

// Runs `sql` and gives the first column of its first row (empty text when it yields none).
Check Query(sqlite3* db, std::string_view sql, std::string& first) {
  Statement statement;
  int result = Prepare(db, sql, statement);
  if (result == SQLITE_OK) result = sqlite3_step(statement.get());
  if (result == SQLITE_ROW) first = ColumnText(statement.get(), 0);
  while (result == SQLITE_ROW) result = sqlite3_step(statement.get());
  if (result == SQLITE_DONE) return std::nullopt;
  return ErrorOf(db, result, sql);
}

// sqlite3_open succeeds on any file and reads nothing yet: this reads every page for real.
Check CheckIntegrity(sqlite3* db) {
  std::string verdict;
  if (Check failed = Query(db, "PRAGMA quick_check", verdict)) return failed;
  if (verdict != "ok") return DbError{Fault::Unreadable, "integrity check: " + verdict};
  return std::nullopt;
}

// The objects the store makes itself: its table, the index of its primary key, and the statistics
// tables SQLite's own ANALYZE may add. Anything else (a trigger, a view, another table or index)
// is not this store's, and would run or hide things on each write.
bool IsStoreObject(std::string_view type, std::string_view name) {
  if (type == "table") return name == "prefs" || name.starts_with("sqlite_stat");
  if (type == "index") return name.starts_with("sqlite_autoindex_prefs_");
  return false;
}

// Gives whether the store's table exists; fails when the schema holds anything else.
Check CheckObjects(sqlite3* db, bool& hasTable) {
  Statement statement;
  int result = Prepare(db, kSchemaObjects, statement);
  while (result == SQLITE_OK || result == SQLITE_ROW) {
    result = sqlite3_step(statement.get());
    if (result != SQLITE_ROW) break;
    const std::string type = ColumnText(statement.get(), 0);
    const std::string name = ColumnText(statement.get(), 1);
    if (!IsStoreObject(type, name)) {
      return DbError{Fault::Unreadable,
                     "it holds " + type + " \"" + name + "\", which is not part of this store"};
    }
    hasTable = hasTable || name == "prefs";
  }
  if (result != SQLITE_DONE) return ErrorOf(db, result, "reading the schema");
  return std::nullopt;
}

Check CheckColumns(sqlite3* db) {
  Statement statement;
  int result = Prepare(db, kStoreColumns, statement);
  std::size_t count = 0;
  bool fits = true;
  while (result == SQLITE_OK || result == SQLITE_ROW) {
    result = sqlite3_step(statement.get());
    if (result != SQLITE_ROW) break;
    fits = fits && count < std::size(kStoreColumnNames) &&
           ColumnText(statement.get(), 0) == kStoreColumnNames[count];
    ++count;
  }
  if (result != SQLITE_DONE) return ErrorOf(db, result, "reading the schema");
  if (!fits || count != std::size(kStoreColumnNames)) {
    return DbError{Fault::Unreadable, "its preference table has other columns than key and value"};
  }
  return std::nullopt;
}

// An empty database becomes a store; one that holds anything but the store is someone else's.
Check EnsureTable(sqlite3* db) {
  bool hasTable = false;
  if (Check failed = CheckObjects(db, hasTable)) return failed;
  if (hasTable) return CheckColumns(db);
  std::string ignored;
  return Query(db, kCreateTable, ignored);
}

// WAL with synchronous=NORMAL makes a commit one append without fsync: durable when the process
// dies, though a power cut may take the last few. Without WAL (a file system without shared
// memory) the rollback journal is as safe, only slower.
// The journal is kept small, so a nearly full disk still has room for it: it is folded back into
// the database every kWalPages pages (SQLite's default, 1000 pages, is about 4 MB) and cut back to
// kJournalBytes after each fold.
constexpr int kWalPages = 16;
constexpr int kJournalBytes = 64 * 1024;

Check ApplySettings(sqlite3* db) {
  std::string mode;
  if (Check failed = Query(db, "PRAGMA journal_mode = WAL", mode)) return failed;
  if (mode != "wal") {
    log::Warning("PREFS", "WAL journal unavailable (mode ", mode, "); saving will be slower");
  }
  std::string ignored;
  if (Check failed = Query(db, "PRAGMA synchronous = NORMAL", ignored)) return failed;
  sqlite3_wal_autocheckpoint(db, kWalPages);
  const std::string limit = "PRAGMA journal_size_limit = " + std::to_string(kJournalBytes);
  return Query(db, limit, ignored);
}

// A statement of the store that does not compile means the tables are not this store's.
Check PrepareOwn(sqlite3* db, std::string_view sql, Statement& statement) {
  const int result = Prepare(db, sql, statement);
  if (result == SQLITE_OK) return std::nullopt;
  DbError error = ErrorOf(db, result, "the tables do not fit this store");
  if ((result & 0xff) == SQLITE_ERROR) error.fault = Fault::Unreadable;
  return error;
}

std::optional<Value> ColumnValue(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
      const sqlite3_int64 number = sqlite3_column_int64(statement, column);
      using Limits = std::numeric_limits<std::int32_t>;
      if (number < Limits::min() || number > Limits::max()) return std::nullopt;
      return Value(static_cast<std::int32_t>(number));
    }
    case SQLITE_TEXT:
      return Value(ColumnText(statement, column));
    default:
      return std::nullopt;
  }
}

// A row that is not an int32 or a text (only an outside edit can make one) is skipped, not fatal:
// the rest of the player's progress stays.
Check ReadAll(sqlite3* db, ValueMap& values) {
  Statement select;
  if (Check failed = PrepareOwn(db, kSelectAll, select)) return failed;
  int result = SQLITE_ROW;
  while ((result = sqlite3_step(select.get())) == SQLITE_ROW) {
    std::string key = ColumnText(select.get(), 0);
    std::optional<Value> value = ColumnValue(select.get(), 1);
    if (!value) {
      log::Warning("PREFS", "ignoring key \"", key, "\": its value is neither a 32-bit int nor a text");
      continue;
    }
    values.insert_or_assign(std::move(key), std::move(*value));
  }
  if (result != SQLITE_DONE) return ErrorOf(db, result, "reading the store");
  return std::nullopt;
}

// The file is the player's own but may come from anywhere: its schema (triggers, views) may not
// call functions with side effects, and it may not be edited into a corrupt shape through SQL.
// Another reader of the file (an sqlite3 shell the player opened on it) holds its locks for a
// moment: a write waits up to this long for them rather than failing at once.
constexpr int kBusyWaitMs = 2000;

void Harden(sqlite3* db) {
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
}

// SQLite creates a database readable by all (0644) and gives its journal the database's mode: the
// file is created here first, 0600, and an older save readable by others loses those bits.
Check MakePrivate(const std::filesystem::path& file) {
  std::string why;
  const int fd = OpenPlainFile(file, O_RDONLY | O_CREAT, why);
  if (fd < 0) return DbError{Fault::Unwritable, "opening: " + why};
  struct stat info {};
  if (fstat(fd, &info) == 0 && (info.st_mode & 077) != 0) fchmod(fd, info.st_mode & 0700);
  close(fd);
  return std::nullopt;
}

}  // namespace

DbAttempt OpenDatabase(const std::filesystem::path& file) {
  if (Check failed = MakePrivate(file)) return *failed;
  OpenedDb opened;
  sqlite3* db = nullptr;
  const int result = sqlite3_open_v2(
      file.c_str(), &db,
      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW, nullptr);
  opened.db.reset(db);
  if (result != SQLITE_OK) return ErrorOf(db, result, "opening");
  sqlite3_busy_timeout(db, kBusyWaitMs);
  // SQLite quietly opens a write-protected file read-only.
  if (sqlite3_db_readonly(db, "main") == 1) return DbError{Fault::Unwritable, "the file is read-only"};
  Harden(db);
  // Nothing is written to a file until it has proved to be a store: one moved aside keeps its bytes.
  if (Check failed = CheckIntegrity(db)) return *failed;
  if (Check failed = EnsureTable(db)) return *failed;
  if (Check failed = PrepareOwn(db, kUpsert, opened.upsert)) return *failed;
  if (Check failed = PrepareOwn(db, kDelete, opened.erase)) return *failed;
  if (Check failed = ReadAll(db, opened.values)) return *failed;
  if (Check failed = ApplySettings(db)) return *failed;
  return opened;
}

}  // namespace engine::prefs::detail
