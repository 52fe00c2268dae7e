// engine/prefs: the preference store, the one piece of game state that outlives the process.
//
// Contract
// - 32-bit signed integers and texts by key. An absent key reads 0 or "" (never an error).
// - A key holds one value of one type; setting an int over a text (or the reverse) replaces it.
//   Reading an int from a text key (or the reverse) reads 0 / "" and logs a warning.
// - Every set and delete is written through before it returns: a crash of the game after the
//   call cannot lose it. There is no separate save request.
// - Inside a Transaction the changes are held back instead and written in one commit when the
//   outermost Transaction ends: after a crash the file holds all of them or none. Reads inside it
//   see the new values at once. A Transaction opened inside another joins it.
// - Keys are data: any byte string is a valid key, nothing in a key is ever interpreted.
// - List() is sorted by key in byte order (unsigned bytes, as memcmp).
// - Reads never touch the disk: a store holds all its values in memory.
// - A write the disk refuses (disk full, I/O error) still holds in memory for the rest of the run;
//   it is never an exception or a crash. Every change not yet on disk is written again, in the
//   order the changes were made and in one commit, at the next change and at Flush (the game flushes at quit,
//   and the store when it closes). The error is logged ("PREFS: ...") once when saving starts to fail and
//   once when it works again, not at each retry.
// - Main thread only; no locks inside.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::prefs {

using Value = std::variant<std::int32_t, std::string>;

struct Entry {
  std::string key;
  Value value;

  bool operator==(const Entry&) const = default;
};

class PreferenceStore {
 public:
  virtual ~PreferenceStore() = default;

  virtual std::int32_t GetInt(std::string_view key) const = 0;
  virtual void SetInt(std::string_view key, std::int32_t value) = 0;
  virtual std::string GetString(std::string_view key) const = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  // Every entry, sorted by key (byte order).
  virtual std::vector<Entry> List() const = 0;

  // Writes every change the disk refused so far; true when nothing is left unsaved (always, for a
  // store that lives in memory, which is what these defaults are).
  virtual bool Flush() { return true; }
  // What the disk said about the last refused write, while a change is unsaved; empty otherwise.
  virtual std::string UnsavedReason() const { return {}; }

 protected:
  friend class Transaction;
  // A store that writes nothing through has nothing to group: these defaults do nothing.
  virtual void BeginTransaction() {}
  virtual void EndTransaction() {}
};

// Everything set or deleted while it lives is committed together when it ends, or, when the disk
// refuses, kept unsaved together and retried as one commit: a crash never leaves half of one
// player action on disk. Nested Transactions on one store join the outermost one; it must end
// before its store does. Not copyable, not movable: a scope.
class [[nodiscard]] Transaction {
 public:
  explicit Transaction(PreferenceStore& storeIn) : store(storeIn) { store.BeginTransaction(); }
  ~Transaction() { store.EndTransaction(); }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

 private:
  PreferenceStore& store;
};

// A store that lives in memory only: for tests and for runs that must leave no trace.
std::unique_ptr<PreferenceStore> MakeMemoryStore();

// Why OpenSqliteStore could not give a store.
enum class OpenError {
  None,
  Locked,      // another process (or another open store here) holds it; the caller should refuse to start
  Unwritable,  // the folder or file cannot be created or written
  NotAFile,    // the file or its journal is a symbolic link, a FIFO, a folder or a device: not followed
};

struct OpenResult {
  std::unique_ptr<PreferenceStore> store;  // empty when error != None
  OpenError error = OpenError::None;
  std::string message;  // one line for the log / the user when error != None
  // Set when an unreadable file was found and renamed aside; the store is then fresh.
  std::filesystem::path movedAside;
  // Set when the journal a crash left could not be used (SQLite drops the changes in it): the store
  // opened with what the database holds, and the database and the journal as found were copied to
  // this name and this name + "-wal".
  std::filesystem::path journalKept;
  // With movedAside or journalKept: the warning that was logged, to show the player as well.
  std::string notice;
};

// The real store: one SQLite database file; its folder is created when missing. A file that is not
// a readable database of this store (garbage, truncated, or any schema but the store's own: other
// tables or columns, a view, a trigger, an index) is renamed to
// "<name>.corrupt-<UTC time like 20261222T235959Z>" beside it (with "-2", "-3", ... when that name
// is taken; nothing is ever overwritten), its "-wal" and "-shm" files with it, reported in the log,
// and a fresh store is created. The schema of a file is never trusted to run functions. A journal
// left by a crash that SQLite could not use (detail/journal_check.h) is logged and copied, with the
// database, to such a name (see journalKept) before the store opens with what it can read.
// The file and its journal ("-wal", "-shm") must be regular files of those names: a symbolic link
// (even a dangling one), a FIFO, a folder or a device gives OpenError::NotAFile, and nothing is
// created or moved. Files the store creates are private (0600), and an existing save readable by
// others is made private too, as its journal takes the save's mode.
// The store is held with an exclusive lock on its folder while it is open, so a second opener, in
// another process or in this one, gets OpenError::Locked instead of a shared, racing save. The lock
// is on the folder itself, which cannot be deleted while it holds the store: no file a user might
// delete lets a second copy in. So a folder holds one store.
// A refusal is logged as well as returned in `message`. Never throws.
OpenResult OpenSqliteStore(const std::filesystem::path& file);

}  // namespace engine::prefs
