// engine/core/plain_file: the game's own files (the save, the log, the analytics events) are
// regular files named by their own path.
//
// Contract
// - A symbolic link is never followed, so a link planted in the data folder cannot point the game
//   at another file of the player's; a FIFO, a device, a socket or a folder is never opened as one
//   of these files, so nothing blocks on a FIFO nobody writes or reads.
// - The reasons are one phrase for the log and the player ("it is a symbolic link, which the game
//   never follows", "it is a FIFO, not a regular file", "it is a directory").
// - Files are created private (0600): the player's progress and history are the player's own.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

// Why an existing `path` may not be used as one of the game's files; empty when it is absent or a
// regular file. Looks at the name itself, not at what a link points to.
std::string FileTypeProblem(const std::filesystem::path& path);

// open(2) of `path` with `flags` (O_RDONLY, or O_WRONLY | O_APPEND with O_CREAT) that refuses
// what FileTypeProblem refuses, without a window in which a FIFO could block the open: -1 with
// `why` set (the reason above, or what the system said), else a descriptor in blocking mode that
// a program the game starts does not inherit. The caller closes it.
int OpenPlainFile(const std::filesystem::path& path, int flags, std::string& why);

}  // namespace engine
