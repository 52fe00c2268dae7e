// app/web_game: the game in a browser (an emscripten build), started by main in place of RunGame.
//
// - The page's main loop (emscripten_set_main_loop, paced by the browser's animation frames) runs
//   the windowed game's frames; StartInBrowser returns at once and the game lives on the heap
//   until it quits, when the loop stops and the page is told (Module.onGameEnded).
// - The data folder is the page's storage, mounted and loaded by the page before main runs. After
//   each commit of the store (one player action, or a change outside one) the page is asked to
//   write the folder back (Module.syncData), so a reload keeps the save.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "app/notices.h"
#include "app/options.h"
#include "engine/prefs/prefs.h"

namespace app {

// Returns the exit code of a start that failed (the page is told), else 0.
int StartInBrowser(const Options& options, const std::filesystem::path& dataFolder,
                   std::unique_ptr<engine::prefs::PreferenceStore> store,
                   const std::vector<PlayerNotice>& notices);

}  // namespace app
