// app/game: builds the world with its services and scenes and runs it, headless or windowed.
#pragma once

#include <filesystem>

#include "app/options.h"
#include "engine/prefs/prefs.h"

namespace app {

// Returns the process exit code.
int RunGame(const Options& options, const std::filesystem::path& dataFolder,
            engine::prefs::PreferenceStore& prefs);

}  // namespace app
