// engine/platform/assets: where a program finds its read-only files (sounds and the like).
//
// Contract
// - ExecutablePath is the running program's own file, read from /proc/self/exe; empty when that
//   cannot be read.
// - AssetFolderCandidates lists, in the order they are tried: the folder `besideExecutable` names
//   relative to the executable's folder (installed, "../share/<name>" for <prefix>/bin/<exe> beside
//   <prefix>/share/<name>), then the fallback (the source tree's folder, for a program run from its
//   build tree). Paths come out lexically normal; an empty executable or fallback adds nothing.
// - FindAssetFolder returns the first candidate that is a directory, or nullopt. It does not log:
//   the caller says once what it found or where it looked.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

std::filesystem::path ExecutablePath();

std::vector<std::filesystem::path> AssetFolderCandidates(const std::filesystem::path& executable,
                                                         const std::filesystem::path& besideExecutable,
                                                         const std::filesystem::path& fallback);

std::optional<std::filesystem::path> FindAssetFolder(const std::vector<std::filesystem::path>& candidates);

}  // namespace engine
