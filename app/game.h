// app/game: builds the world with its services and scenes and runs it, headless or windowed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/notices.h"
#include "app/options.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"
#include "replay/library.h"
#include "replay/recorder.h"
#include "state/services.h"

namespace app {

// Returns the process exit code. `notices` are shown in the window (headless, the store's log
// lines have said them).
int RunGame(const Options& options, const std::filesystem::path& dataFolder,
            engine::prefs::PreferenceStore& prefs, const std::vector<PlayerNotice>& notices = {});

// Shared by both front ends: the services the scenes need (the game's, which must outlive the
// runtime's world; the local SDKs with their event file in the data folder), the quality asked for,
// the scenes. Windowed, the player (or the bot) closes full-screen ads and answers the consent form;
// headless and in a scripted run, they answer from their settings.
// Every level played is recorded into the data folder's replays (replay/recorder.h) through
// `saver`, which must outlive the runtime: the caller calls Finish on the returned recorder before
// the runtime goes, so a level under way is kept.
replay::Recorder& PrepareWorld(engine::Runtime& runtime, const Options& options, engine::GameServices& game,
                               const std::filesystem::path& dataFolder, replay::BackgroundSaver& saver);

// The analytics events file in the data folder.
std::filesystem::path AnalyticsFile(const std::filesystem::path& dataFolder);
// Loads the scene the run starts in (--scene, else the game's first scene); false, logged, when there is no
// scene of that name.
bool LoadStartScene(engine::World& world, const Options& options);

}  // namespace app
