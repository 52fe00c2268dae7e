// engine/prefs/detail/sqlite_open: opening a database file and proving it is a usable store.
#pragma once

#include <filesystem>
#include <variant>

#include "engine/prefs/detail/cached_store.h"
#include "engine/prefs/detail/sqlite_db.h"

namespace engine::prefs::detail {

// A checked store file, its values read, its write statements ready.
struct OpenedDb {
  Connection db;
  Statement upsert;  // ?1 key, ?2 value: inserts or replaces
  Statement erase;   // ?1 key
  ValueMap values;
};

using DbAttempt = std::variant<OpenedDb, DbError>;

// Opens or creates `file` and checks it: every page readable, an empty database or one whose
// tables fit this store. Fault::Unreadable means the file should be moved aside; the file's bytes
// are then untouched. The caller holds the store's lock.
DbAttempt OpenDatabase(const std::filesystem::path& file);

}  // namespace engine::prefs::detail
