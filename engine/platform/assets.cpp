/*
 * Finds a program's asset folder in steps the caller chains: the executable's path feeds a list of
 * candidates, and the first that is a directory wins. A failed lookup gives an empty path or
 * nullopt.
 */
#include "engine/platform/assets.h"

#include <system_error>

namespace engine {

std::filesystem::path ExecutablePath() {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : self;
}

std::vector<std::filesystem::path> AssetFolderCandidates(const std::filesystem::path& executable,
                                                         const std::filesystem::path& besideExecutable,
                                                         const std::filesystem::path& fallback) {
  std::vector<std::filesystem::path> candidates;
  // For example, /opt/bin/game with ../share/game gives /opt/bin/../share/game, which normalises
  // to /opt/share/game.
  if (!executable.empty())
    candidates.push_back((executable.parent_path() / besideExecutable).lexically_normal());
  if (!fallback.empty()) candidates.push_back(fallback.lexically_normal());
  return candidates;
}

std::optional<std::filesystem::path> FindAssetFolder(const std::vector<std::filesystem::path>& candidates) {
  for (const std::filesystem::path& folder : candidates) {
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) return folder;
  }
  return std::nullopt;
}

}  // namespace engine
