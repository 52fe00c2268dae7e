// engine/prefs/detail/store_lock: one game process per store.
//
// An exclusive flock on the store's folder, held for the life of the object. A lock file could be
// deleted from under a running game, and the next opener would lock a new file of the same name;
// the folder cannot be deleted while it holds the store, and a new folder of the same name would
// not hold the running game's files. flock locks belong to the open file, not the process, so a
// second open in the same process is refused too; the kernel drops the lock when the process dies,
// so a crash never leaves a store locked. (A "<store>.lock" file of an earlier version is unused.)
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/prefs/prefs.h"

namespace engine::prefs::detail {

class StoreLock {
 public:
  StoreLock(StoreLock&& other) noexcept;
  StoreLock& operator=(StoreLock&& other) noexcept;
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;
  ~StoreLock();

 private:
  friend struct LockAttempt LockStore(const std::filesystem::path& store);
  explicit StoreLock(int handle) : fd(handle) {}
  int fd = -1;
};

struct LockAttempt {
  std::optional<StoreLock> lock;  // empty when error != None
  OpenError error = OpenError::None;
  std::string message;
};

// Never blocks: a store held elsewhere gives OpenError::Locked at once. `store` is absolute.
LockAttempt LockStore(const std::filesystem::path& store);

}  // namespace engine::prefs::detail
