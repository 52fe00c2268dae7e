// engine/prefs/detail/aside: moving an unreadable store out of the way without losing it.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

namespace engine::prefs::detail {

// "20261222T235959Z": the UTC second of `time`, safe in a file name.
std::string UtcStamp(std::chrono::system_clock::time_point time);

// Renames `file` to "<file>.corrupt-<UtcStamp(now)>", or to the first free "...Z-2", "...Z-3" when that
// name is taken: an earlier aside file is never overwritten. SQLite's companions "<file>-wal" and
// "<file>-shm" go with it under the same new name (the journal first), so the kept copy keeps its
// journal and a fresh store never meets a stale one.
// Returns the new path of the file; on failure an empty path, with `error` set and `file` in place.
std::filesystem::path MoveAside(const std::filesystem::path& file, std::chrono::system_clock::time_point now,
                                std::error_code& error);

// As MoveAside, but copies `file` and its "-wal" to the new name and leaves them in place.
std::filesystem::path CopyAside(const std::filesystem::path& file, std::chrono::system_clock::time_point now,
                                std::error_code& error);

}  // namespace engine::prefs::detail
