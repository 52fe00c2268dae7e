// app/replay_run: `stomptown --replay ID|latest|FILE`, a recorded level played again.
//
// - The file is found (replay/library.h) and read whole first: one that is absent, damaged,
//   truncated, newer than this game or uses inputs it does not have ends the run with exit 2
//   and the reason.
// - Headless it plays as fast as it can; windowed (app/windowed.h) in real time, with pause and
//   2x/4x. Either way it ends with exit 0 and the outcome when every check held, or exit 1 at the
//   first frame that differs, saying which frame and what differed.
// - Nothing of the data folder is written: not the save, not the event file, not the log.
#pragma once

#include <filesystem>

#include "app/options.h"

namespace app {

int RunReplay(const Options& options, const std::filesystem::path& dataFolder);

}  // namespace app
