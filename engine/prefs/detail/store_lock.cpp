/*
 * Takes an exclusive flock on a store's folder and hands it back as a move-only owner of the
 * folder's descriptor. LockStore opens the folder, tries the lock without waiting and wraps the
 * descriptor in a StoreLock. An fd of -1 marks an object that owns nothing, so a moved-from lock
 * closes nothing.
 */
#include "engine/prefs/detail/store_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine::prefs::detail {

StoreLock::StoreLock(StoreLock&& other) noexcept : fd(other.fd) { other.fd = -1; }

StoreLock& StoreLock::operator=(StoreLock&& other) noexcept {
  if (this != &other) {
    // The lock held so far is released before the other one is taken over.
    if (fd >= 0) close(fd);
    fd = other.fd;
    other.fd = -1;
  }
  return *this;
}

// Closing the file releases the lock.
StoreLock::~StoreLock() {
  if (fd >= 0) close(fd);
}

LockAttempt LockStore(const std::filesystem::path& store) {
  const std::filesystem::path folder = store.parent_path();
  // CLOEXEC: a program the game starts (a browser for a web page) must not inherit the lock.
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    return {std::nullopt, OpenError::Unwritable,
            "cannot open the folder " + folder.string() + " to lock it: " + std::strerror(errno)};
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Kept before close, which may overwrite errno.
    const int reason = errno;
    close(fd);
    if (reason == EWOULDBLOCK) {
      return {std::nullopt, OpenError::Locked,
              "the preference store " + store.string() + " is in use by another running copy of the game"};
    }
    return {std::nullopt, OpenError::Unwritable,
            "cannot lock the folder " + folder.string() + ": " + std::strerror(reason)};
  }
  LockAttempt attempt;
  // The temporary is moved into the optional, which leaves its fd at -1, so its destructor does
  // not release the lock.
  attempt.lock.emplace(StoreLock(fd));
  return attempt;
}

}  // namespace engine::prefs::detail
