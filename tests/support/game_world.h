// tests/support/game_world: the game's own scenes in a headless world over the local SDKs, on a
// fresh memory save and a new run's cross-scene state: what a test or bench needs to play a level
// as the game does.
//
//   test::GameWorld game;
//   game.ChooseLevel(state::AnimalKind::Dino, state::Map::City, 0);
//   game.world.LoadSceneNow(scenes::kGamePlayScene);
//   game.Frames(60);
#pragma once

#include <memory>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/scene_list.h"
#include "state/progress.h"
#include "state/services.h"
#include "tests/support/local_sdks.h"
#include "tests/support/scripted_ads.h"

namespace test {

struct GameWorld {
  GameWorld() {
    world.GetServices().game = &game;
    scenes::RegisterScenes(world, {});
  }
  // Writes the save's choice of kind, map and level, as the level selection does.
  void ChooseLevel(state::AnimalKind kind, state::Map map, int index) {
    scenes::SelectLevel(*prefs, kind, map, index);
  }
  engine::Input& GetInput() { return sdk.runtime.GetInput(); }
  void Frames(int count, float step = kSdkStep) { sdk.Frames(count, step); }

  // First, so that the statics of an earlier run are gone before anything below is built.
  struct NewRun {
    NewRun() { state::BeginRun(); }
  } newRun;
  std::unique_ptr<engine::prefs::PreferenceStore> prefs = engine::prefs::MakeMemoryStore();
  engine::GameServices game{*prefs};
  LocalSdkRuntime sdk;  // after the save: torn down first, as the game's runtime is
  engine::World& world = sdk.runtime.GetWorld();
};

// The same scenes over the scriptable SDKs, for tests that choose what the ad network, the
// analytics service and the consent service answer (`sdks`).
struct ScriptedGameWorld {
  ScriptedGameWorld() {
    world.GetServices().game = &game;
    sdks.ProvideTo(world);
    scenes::RegisterScenes(world, {});
  }

  GameWorld::NewRun newRun;
  std::unique_ptr<engine::prefs::PreferenceStore> prefs = engine::prefs::MakeMemoryStore();
  engine::GameServices game{*prefs};
  ScriptedSdks sdks;
  engine::Runtime runtime;
  engine::World& world = runtime.GetWorld();
};

}  // namespace test
