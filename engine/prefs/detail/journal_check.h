// engine/prefs/detail/journal_check: telling a journal SQLite will quietly throw away.
//
// A crash leaves the store's write-ahead journal ("-wal") beside it, and opening the store replays
// the journal's committed frames into the database. SQLite reads the journal only up to the first
// frame that does not check: a journal whose header or one of whose frames was damaged (a bad
// block, a torn write, another program) loses that frame and every change after it, silently.
// JournalDamage reads the journal as SQLite will, before SQLite does, so the store can say so and
// keep a copy.
#pragma once

#include <filesystem>
#include <string>

namespace engine::prefs::detail {

// Why SQLite will not use all of `journal`: its header does not check although frames follow it,
// or a frame written in the journal's current round (its salts) fails its checksum. Empty when the
// journal is absent, holds no frame, or every frame of the current round checks (frames of an
// earlier round, left behind by a restarted journal, are not damage). Never writes.
std::string JournalDamage(const std::filesystem::path& journal);

}  // namespace engine::prefs::detail
