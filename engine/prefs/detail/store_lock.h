// engine/prefs/detail/store_lock: one game process per store.
//
// An exclusive flock on "<store>.lock", held for the life of the object. flock locks belong to the
// open file, not the process, so a second open in the same process is refused too; the kernel drops
// the lock when the process dies, so a crash never leaves a store locked. The lock file itself is
// left in place: removing it would let two openers lock two different files.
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

// Never blocks: a store held elsewhere gives OpenError::Locked at once.
LockAttempt LockStore(const std::filesystem::path& store);

}  // namespace engine::prefs::detail
