// app/game: builds the world with its services and scenes and runs it, headless or windowed.
#pragma once

#include <filesystem>
#include <string>

#include "app/options.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"

namespace app {

// Returns the process exit code.
int RunGame(const Options& options, const std::filesystem::path& dataFolder,
            engine::prefs::PreferenceStore& prefs);

// Shared by both front ends: the services the scenes need, the quality asked for, the scenes.
void PrepareWorld(engine::Runtime& runtime, const Options& options, engine::prefs::PreferenceStore& prefs);
// Loads the scene the run starts in (--scene, else the game's first scene); false, logged, when there is no
// scene of that name.
bool LoadStartScene(engine::World& world, const Options& options);

}  // namespace app
