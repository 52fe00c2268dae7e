// scenes/gameplay: the level scene "GamePlay": the City and the Village, and for each kind and map
// ten levels built from the level tables (layout.h).
//
// What the scene guarantees
// - The shape the level controller (GameController) expects: its first root is the controller;
//   the four kinds' player variants (kit::BuildPlayer, inactive until chosen); the two map roots
//   City and Village (inactive until chosen); the eight kind-and-map objects (CityDino, ...), each
//   holding its kind's ten level objects (inactive until chosen); the ten spawn points of each
//   kind and map; the counter bars (City: men, buses, houses; Village: men, sheep, rabbits, cows),
//   the task panel container with each kind and map's ten task panels (a mission typed out by
//   Texttyper; they hide themselves after a while, and the "?" button shows the current one
//   again), the first-play tutorial, and the heads-up display of the kit.
// - A level object holds that level's prey, counted buses and houses and captors. The scene
//   fills the level objects the stored choices will open (the same selection flags, map flags and
//   level keys the controller reads) and leaves the others empty, so a scene load builds one
//   level, not eighty.
// - The ad service object first (kit/ad_service.h: a copy that removes itself when the run's
//   first scene already carries the service), and the 40-second interstitial timer (AdsStrategy)
//   with its countdown panel (OnEnableAds).
// - The player animal never leaves the map's walkable area (MapBounds), and the camera keeps out
//   of the buildings.
#pragma once

#include <filesystem>
#include <optional>

#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "state/progress.h"

namespace scenes {

struct GamePlayOptions {
  // Folder with the game's sound files; none: the scene is silent.
  std::optional<std::filesystem::path> soundFolder;
};

// Builds the scene "GamePlay" into `world` now (scene_list.h registers it).
void BuildGamePlay(engine::World& world, const GamePlayOptions& options);

// For a level started from outside the menus (the command line, tests, tools): what the animal
// and level selections leave before "GamePlay" loads. The kind's selection flag, then the level
// choice as the level selection writes it (state::WriteLevelChoice), `levelIndex` held to 0..9.
// The variant key is left as stored (the player's own choice).
void SelectLevel(engine::prefs::PreferenceStore& prefs, state::AnimalKind kind, state::Map map,
                 int levelIndex);

}  // namespace scenes
