// The simulation pinned: City level 9 (the busiest street) with the Dino, played headless from a
// fresh save by a fixed script of stick moves and bites at 1/60 s steps (32 game seconds, or until
// the level ends), ends in a world whose digest (the name, active flag and exact world place of
// every object the physics knows, the frames played, the clock, the level's scores and the coins)
// is the one stored below. Any change that moves a result moves the digest, and is seen at once.
// The script is not the bot, so a change to the bot alone leaves it where it is; the models' parts
// and poses are left out, so a change to how an animal looks does too.
//
// When a change is meant to move results (a retuned speed, a new prop, a changed level table):
// check the game still plays as it should (the bot's totals, tools/play-shots), then run
//   build/debug/tests/scenes/scenes_tests --gtest_filter='SimulationPin.*'
// (on its own: a process that played other tests first may hold their leftovers in statics)
// and store the digest it prints in kPinned, saying in the commit why the simulation moved. The
// world's state at the end is written to a file (its path is printed) to compare with an older one.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <ios>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "gameplay/game_controller.h"
#include "replay/world_hash.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/scene_list.h"
#include "state/coins.h"
#include "state/progress.h"
#include "tests/support/game_world.h"
#include "tests/support/log_capture.h"

namespace {

// Taken on the tree of "Gorilla: a higher crest and a back lighter than the arms" (the last main
// this test was rebased on before it landed), the same in the debug and asan builds. Taken again
// when: (not yet).
constexpr std::uint64_t kPinned = 0x1f0945b18917e707ull;

// Stick held for a while, with or without biting every frame: walk out, turn both ways, bite.
struct Move {
  double seconds;
  float horizontal;
  float vertical;
  bool attack;
};
constexpr Move kScript[] = {
    {1.0, 0, 0, false},     {4.0, 0, 1, false},    {1.5, 1, 1, true},  {3.0, 0, 1, true},
    {2.0, -1, 0.5f, false}, {4.0, 0, 1, true},     {1.0, 1, 0, false}, {3.0, 0.3f, 1, true},
    {2.0, 0, -1, false},    {3.0, -0.6f, 1, true}, {2.5, 0, 0, true},  {5.0, 0.2f, 1, false},
};
constexpr float kStep = 1.0f / 60.0f;

TEST(SimulationPin, AScriptedLevelEndsInTheStoredWorld) {
  const test::QuietLog quiet;
  test::GameWorld game;
  engine::World& world = game.world;
  game.prefs->SetInt(state::keys::kTutorial, 1);
  game.ChooseLevel(state::AnimalKind::Dino, state::Map::City, 8);
  world.LoadSceneNow(scenes::kGamePlayScene);
  engine::Input& input = game.GetInput();
  int frames = 0;
  for (const Move& move : kScript) {
    for (int frame = 0;
         frame < static_cast<int>(move.seconds / kStep + 0.5) && state::CrossScene::gameOver == 0;
         ++frame, ++frames) {
      input.SetAxisOverride("Horizontal", move.horizontal);
      input.SetAxisOverride("Vertical", move.vertical);
      if (move.attack) input.PressButton("Attack");
      world.Frame(kStep);
    }
  }
  // The places as a replay checks them (replay/world_hash.h), then what this test pins besides.
  std::string lines;
  engine::Digest digest = replay::PlacesDigest(world, &lines);
  const int scores[] = {state::CrossScene::gameOver, state::CrossScene::propsScore,
                        state::CrossScene::currentScore, state::Coins(*game.prefs)};
  digest.AddBits(frames);
  digest.AddBits(world.GetTime().gameTime);
  digest.AddBits(scores);
  lines += "frames " + std::to_string(frames) + " time " + std::to_string(world.GetTime().gameTime) +
           " outcome " + std::to_string(scores[0]) + " props " + std::to_string(scores[1]) + " prey " +
           std::to_string(scores[2]) + " coins " + std::to_string(scores[3]) + "\n";

  std::printf("frames %d\n", frames);
  EXPECT_GT(scores[1] + scores[2], 0) << "the script scores: it plays the level, not an empty street";
  EXPECT_EQ(digest.Value(), kPinned) << "the world's digest is 0x" << std::hex << digest.Value()
                                     << "; if the change is meant to move results, see the comment at the "
                                        "top of this file";
  if (digest.Value() != kPinned) {
    const std::string file = ::testing::TempDir() + "simulation-pin-world.txt";
    std::ofstream(file) << lines;
    std::printf("the world at the end is in %s\n", file.c_str());
  }
}

}  // namespace
