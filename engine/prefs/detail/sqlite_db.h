// engine/prefs/detail/sqlite_db: owning handles and the few calls the SQLite store makes.
//
// Values only ever reach SQL through bound parameters; every statement text is a constant.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/prefs/prefs.h"

namespace engine::prefs::detail {

struct ConnectionCloser {
  // close_v2 defers the close until the last statement is finalized, so destruction order is free.
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// What a failed database call means for the caller.
enum class Fault {
  Unreadable,  // the file is not a usable database of this store: move it aside
  Busy,        // someone else holds a lock on the file
  Unwritable,  // the file or folder refuses writes, or anything else the store cannot get past
};

struct DbError {
  Fault fault;
  std::string reason;  // one phrase, for the log
};

// The fault of a SQLite result code (primary or extended), with the connection's message as reason.
DbError ErrorOf(sqlite3* db, int resultCode, std::string_view doing);

// Prepares a constant statement; on failure returns the result code and leaves statement empty.
int Prepare(sqlite3* db, std::string_view sql, Statement& statement);

// Binds parameter `index` (1-based) as text, byte for byte: embedded NULs and any bytes stay as given.
int BindText(sqlite3_stmt* statement, int index, std::string_view text);
int BindValue(sqlite3_stmt* statement, int index, const Value& value);

// Steps a statement that yields no rows, then resets it and clears its bindings for the next use.
// Returns the result of the step (SQLITE_DONE on success).
int RunOnce(sqlite3_stmt* statement);

// Folds the whole journal back into the database and cuts it to nothing, when no reader is in the
// way; what stops it is not an error of the caller's (the next commit simply tries again).
void CheckpointTruncating(sqlite3* db);

// The bytes of a text column, including embedded NULs.
std::string ColumnText(sqlite3_stmt* statement, int column);

}  // namespace engine::prefs::detail
