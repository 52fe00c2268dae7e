// The SQLite store: lock the file, move an unreadable one aside, then write every change through.
#include <cassert>
#include <chrono>
#include <span>
#include <variant>

#include "engine/core/log.h"
#include "engine/core/plain_file.h"
#include "engine/prefs/detail/aside.h"
#include "engine/prefs/detail/cached_store.h"
#include "engine/prefs/detail/journal_check.h"
#include "engine/prefs/detail/kill_hook.h"
#include "engine/prefs/detail/sqlite_open.h"
#include "engine/prefs/detail/store_lock.h"

namespace engine::prefs {
namespace {

namespace fs = std::filesystem;
using namespace detail;

// Each commit is one SQLite transaction. A refused one is rolled back, then tried once more after
// a truncating checkpoint: a journal that filled a small disk is folded back into the database and
// cut to nothing, which is often just the room the commit needed.
class SqliteBackend final : public Backend {
 public:
  SqliteBackend(StoreLock lockIn, Connection dbIn, Statement upsertIn, Statement eraseIn)
      : lock(std::move(lockIn)),
        db(std::move(dbIn)),
        upsert(std::move(upsertIn)),
        erase(std::move(eraseIn)) {}

  Failure Commit(std::span<const Change> changes) override {
    if (Failure refused = TryCommit(changes); !refused) return refused;
    CheckpointTruncating(db.get());
    return TryCommit(changes);
  }

 private:
  Failure TryCommit(std::span<const Change> changes) {
    int result = Execute("BEGIN IMMEDIATE");
    for (std::size_t i = 0; result == SQLITE_DONE && i < changes.size(); ++i) {
      result = Write(changes[i]);
      if (result == SQLITE_DONE) CountWriteForKillTests();
    }
    if (result == SQLITE_DONE) result = Execute("COMMIT");
    if (result == SQLITE_DONE) return std::nullopt;
    Failure refused = ErrorOf(db.get(), result, "writing").reason;
    if (!sqlite3_get_autocommit(db.get())) Execute("ROLLBACK");
    return refused;
  }

  int Write(const Change& change) {
    sqlite3_stmt* statement = change.value ? upsert.get() : erase.get();
    int result = BindText(statement, 1, change.key);
    if (result == SQLITE_OK && change.value) result = BindValue(statement, 2, *change.value);
    return result == SQLITE_OK ? RunOnce(statement) : result;
  }

  // SQLITE_DONE on success, as a step, so a commit reads as one chain of steps.
  int Execute(const char* sql) {
    const int result = sqlite3_exec(db.get(), sql, nullptr, nullptr, nullptr);
    return result == SQLITE_OK ? SQLITE_DONE : result;
  }

  // Declared first so it is released last, once the database is closed.
  StoreLock lock;
  Connection db;
  Statement upsert;
  Statement erase;
};

OpenResult Refuse(OpenError error, std::string message) {
  log::Error("PREFS", message);
  OpenResult result;
  result.error = error;
  result.message = std::move(message);
  return result;
}

OpenError ErrorFor(Fault fault) { return fault == Fault::Busy ? OpenError::Locked : OpenError::Unwritable; }

// Called with the store locked and the unreadable file's connection closed.
OpenResult MoveAsideAndLog(const fs::path& file, const std::string& reason) {
  OpenResult result;
  std::error_code error;
  result.movedAside = MoveAside(file, std::chrono::system_clock::now(), error);
  if (error) {
    return Refuse(OpenError::Unwritable, "the preference store " + file.string() + " is unreadable (" +
                                             reason + ") and cannot be moved aside: " + error.message());
  }
  result.notice = log::Join("the store ", file.string(), " was unreadable (", reason, "); moved it aside to ",
                            result.movedAside.string(), " and started a fresh store");
  log::Warning("PREFS", result.notice);
  return result;
}

// Before SQLite opens the store and replays (and then folds away) what it can of the journal.
OpenResult KeepDamagedJournal(const fs::path& file) {
  OpenResult result;
  fs::path journal = file;
  journal += "-wal";
  const std::string damage = JournalDamage(journal);
  if (damage.empty()) return result;
  std::error_code error;
  result.journalKept = CopyAside(file, std::chrono::system_clock::now(), error);
  if (error) {
    log::Warning("PREFS", "the journal ", journal.string(), " of the store is damaged (", damage,
                 "); the changes in it are lost, and it could not be kept: ", error.message());
    return result;
  }
  result.notice = log::Join("the journal ", journal.string(), " of the store is damaged (", damage,
                            "); the store opens without the changes in it; kept it and the store at ",
                            result.journalKept.string(), "-wal and ", result.journalKept.string());
  log::Warning("PREFS", result.notice);
  return result;
}

}  // namespace

OpenResult OpenSqliteStore(const fs::path& requested) {
  assert(!requested.empty() && "OpenSqliteStore needs a file name");
  std::error_code error;
  // Absolute, so the name always starts with '/': SQLite reads a name starting with "file:" as a
  // URI that carries options of its own.
  const fs::path file = fs::absolute(requested, error);
  if (!error) fs::create_directories(file.parent_path(), error);
  if (error) {
    return Refuse(OpenError::Unwritable, "cannot create the folder of the preference store " +
                                             requested.string() + ": " + error.message());
  }
  LockAttempt locked = LockStore(file);
  if (!locked.lock) return Refuse(locked.error, locked.message);
  // A link would put the save (or its journal) wherever it points, outside the locked folder; a
  // FIFO would block. SQLite would only say "unable to open database file".
  for (const std::string_view suffix : {"", "-wal", "-shm"}) {
    fs::path name = file;
    name += suffix;
    if (const std::string problem = FileTypeProblem(name); !problem.empty())
      return Refuse(OpenError::NotAFile,
                    "cannot open the preference store " + name.string() + ": " + problem);
  }

  OpenResult result = KeepDamagedJournal(file);
  DbAttempt attempt = OpenDatabase(file);
  if (const auto* failed = std::get_if<DbError>(&attempt); failed && failed->fault == Fault::Unreadable) {
    const fs::path journalKept = result.journalKept;
    result = MoveAsideAndLog(file, failed->reason);
    result.journalKept = journalKept;
    if (result.error != OpenError::None) return result;
    attempt = OpenDatabase(file);
  }
  if (const auto* failed = std::get_if<DbError>(&attempt)) {
    OpenResult refused = Refuse(ErrorFor(failed->fault),
                                "cannot open the preference store " + file.string() + ": " + failed->reason);
    refused.movedAside = result.movedAside;
    return refused;
  }
  OpenedDb& opened = std::get<OpenedDb>(attempt);
  result.store = std::make_unique<CachedStore>(
      std::move(opened.values),
      std::make_unique<SqliteBackend>(std::move(*locked.lock), std::move(opened.db), std::move(opened.upsert),
                                      std::move(opened.erase)));
  return result;
}

}  // namespace engine::prefs
