#include "engine/prefs/detail/sqlite_db.h"

#include <cctype>
#include <cstring>
#include <utility>

namespace engine::prefs::detail {
namespace {

constexpr std::pair<int, Fault> kFaults[] = {
    {SQLITE_CORRUPT, Fault::Unreadable}, {SQLITE_NOTADB, Fault::Unreadable},
    {SQLITE_FORMAT, Fault::Unreadable},  {SQLITE_BUSY, Fault::Busy},
    {SQLITE_LOCKED, Fault::Busy},
};

Fault FaultOf(int resultCode) {
  const int primary = resultCode & 0xff;
  for (const auto& [code, fault] : kFaults) {
    if (code == primary) return fault;
  }
  return Fault::Unwritable;
}

// For a file that cannot be opened or read, what the system said ("is a directory", "permission
// denied") says more than SQLite's summary; for any other code the system error may be stale.
std::string SystemReason(sqlite3* db, int resultCode) {
  const int primary = resultCode & 0xff;
  if (!db || (primary != SQLITE_CANTOPEN && primary != SQLITE_IOERR)) return {};
  const int error = sqlite3_system_errno(db);
  if (error == 0) return {};
  std::string text = std::strerror(error);
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

}  // namespace

DbError ErrorOf(sqlite3* db, int resultCode, std::string_view doing) {
  std::string message = SystemReason(db, resultCode);
  if (message.empty()) message = db ? sqlite3_errmsg(db) : sqlite3_errstr(resultCode);
  return {FaultOf(resultCode), std::string(doing) + ": " + message};
}

int Prepare(sqlite3* db, std::string_view sql, Statement& statement) {
  sqlite3_stmt* raw = nullptr;
  const int result = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                        SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  statement.reset(raw);
  return result;
}

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // A null pointer would bind SQL NULL, not an empty text. SQLITE_TRANSIENT: SQLite copies the
  // bytes, so the view need not outlive the step.
  const char* bytes = text.data() ? text.data() : "";
  return sqlite3_bind_text64(statement, index, bytes, text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

int BindValue(sqlite3_stmt* statement, int index, const Value& value) {
  if (const auto* number = std::get_if<std::int32_t>(&value))
    return sqlite3_bind_int(statement, index, *number);
  return BindText(statement, index, std::get<std::string>(value));
}

int RunOnce(sqlite3_stmt* statement) {
  const int result = sqlite3_step(statement);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return result;
}

void CheckpointTruncating(sqlite3* db) {
  sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  if (!bytes) return {};
  return std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

}  // namespace engine::prefs::detail
