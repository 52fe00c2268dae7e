#include "engine/core/plain_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

std::string TypeProblem(mode_t mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISLNK(mode)) return "it is a symbolic link, which the game never follows";
  if (S_ISDIR(mode)) return "it is a directory";
  if (S_ISFIFO(mode)) return "it is a FIFO, not a regular file";
  if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
  return "it is a device, not a regular file";
}

}  // namespace

std::string FileTypeProblem(const std::filesystem::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return {};
  return TypeProblem(info.st_mode);
}

int OpenPlainFile(const std::filesystem::path& path, int flags, std::string& why) {
  // O_NONBLOCK: opening a FIFO would wait for its other end; it is refused below instead.
  const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) {
    const int error = errno;
    // ELOOP: the name is a link. ENXIO: a FIFO with no reader, refused by the non-blocking open.
    if (error == ELOOP || error == ENXIO) {
      why = FileTypeProblem(path);
      if (!why.empty()) return -1;
    }
    why = std::strerror(error);
    return -1;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    why = std::strerror(errno);
  } else {
    why = TypeProblem(info.st_mode);
  }
  if (why.empty() && ::fcntl(fd, F_SETFL, flags & O_APPEND) != 0) why = std::strerror(errno);
  if (!why.empty()) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace engine
