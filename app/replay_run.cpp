/*
 * Resolves the requested replay to a file, decodes it, then plays it headless or windowed; a
 * failed step ends the run before the next.
 */
#include "app/replay_run.h"

#include <iostream>

#include "app/windowed.h"
#include "replay/library.h"
#include "replay/player.h"

namespace app {

// Requires options.replay to be set, since it is dereferenced without a check.
int RunReplay(const Options& options, const std::filesystem::path& dataFolder) {
  std::string why;
  const std::optional<std::filesystem::path> file =
      replay::Resolve(replay::ReplayFolder(dataFolder), *options.replay, why);
  if (!file) {
    std::cerr << "stomptown: " << why << '\n';
    return 2;
  }
  const replay::Decoded loaded = replay::Load(*file);
  if (!loaded.ok) {
    std::cerr << "stomptown: the replay " << file->string() << " cannot be played: " << loaded.error << '\n';
    return 2;
  }
  // Code 2 can still come from here: the windowed player returns it when no window opens or the
  // playback refuses the recording.
  const replay::PlayResult result = options.headless ? replay::PlayHeadless(loaded.replay)
                                                     : RunWindowedReplay(options, loaded.replay, dataFolder);
  (result.code == 0 ? std::cout : std::cerr)
      << "stomptown: " << file->string() << ": " << result.message << '\n';
  return result.code;
}

}  // namespace app
