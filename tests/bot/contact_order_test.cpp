// Every contact handler call of busy levels, played by the bot headless, in the order and at the
// frame it is made, against a digest stored when it was known good: a change to how contacts are
// found or gathered must leave the game's events exactly as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "bot/level_bot.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "gameplay/game_controller.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/scene_list.h"
#include "state/progress.h"
#include "tests/support/dense_herd.h"
#include "tests/support/digest.h"
#include "tests/support/game_world.h"
#include "tests/support/level_fixture.h"
#include "tests/support/log_capture.h"

namespace {

struct Case {
  state::AnimalKind kind;
  state::Map map;
  int index;
  std::uint64_t digest;  // of the call lines (Fnv1a), taken before the contact gathering was reworked
  std::size_t calls;
};

constexpr double kSeconds = 90;

// The object's place in the scene: names and sibling positions from its root down.
std::string PathOf(const engine::Object& object) {
  std::string path;
  for (const engine::Object* at = &object; at; at = at->Parent()) {
    std::size_t sibling = 0;
    if (const engine::Object* parent = at->Parent()) {
      while (sibling < parent->ChildCount() && parent->Child(sibling) != at) ++sibling;
    }
    path = "/" + at->Name() + "[" + std::to_string(sibling) + "]" + path;
  }
  return path;
}

std::size_t ComponentIndex(const engine::Component& component) {
  const auto& all = component.GetObject().Components();
  std::size_t index = 0;
  while (index < all.size() && all[index].get() != &component) ++index;
  return index;
}

struct Trace {
  std::string lines;
  std::size_t calls = 0;
  int frame = 0;

  void Record(engine::PhysicsWorld& physics) {
    physics.SetContactTrace([this](const engine::PhysicsWorld::ContactCall& call) {
      lines += std::to_string(frame) + " " + std::to_string(static_cast<int>(call.kind)) + " " +
               PathOf(call.receiver->GetObject()) + "#" + std::to_string(ComponentIndex(*call.receiver)) +
               " " + PathOf(call.other->GetObject()) + " " + std::to_string(call.points) + "\n";
      ++calls;
    });
  }
};

Trace Play(const Case& level) {
  const test::QuietLog quiet;
  test::GameWorld game;
  engine::World& world = game.world;
  game.ChooseLevel(level.kind, level.map, level.index);
  Trace trace;
  auto* physics = world.GetServices().physics;
  trace.Record(*physics);
  world.LoadSceneNow(scenes::kGamePlayScene);
  bot::LevelBot bot;
  const double start = world.GetTime().gameTime;
  while (world.GetTime().gameTime - start < kSeconds && GameController::GameOver == 0) {
    bot.Drive(world, game.GetInput());
    world.Frame(1.0f / 60.0f);
    ++trace.frame;
  }
  physics->SetContactTrace({});
  return trace;
}

// The digest of `trace` is `digest` and it holds `calls` calls; else the calls go to a file.
void ExpectAsStored(const Trace& trace, std::uint64_t digest, std::size_t calls, const std::string& name) {
  const std::uint64_t found = test::Fnv1a(trace.lines);
  EXPECT_GT(trace.calls, 100u) << "a busy level";
  EXPECT_EQ(trace.calls, calls);
  EXPECT_EQ(found, digest) << "0x" << std::hex << found;
  if (found != digest) {
    const std::string file = testing::TempDir() + "contact-calls-" + name + ".txt";
    std::ofstream(file) << trace.lines;
    std::printf("the calls are in %s\n", file.c_str());
  }
}

TEST(ContactOrder, EveryContactCallOfBusyLevelsIsAsBefore) {
  const Case cases[] = {
      // Taken again when the levels' captors got eyes and the bot learned to run from them, when
      // the animals turned at 240 degrees a second instead of 90, when the ramp was retuned,
      // when the animals got planted gaits: caught prey ride in the jaw (the gorilla's fist), whose
      // path changed; when the player animals got footsteps (two more components to call); and
      // when the ad countdown at 40 s and its interstitial held the level's game time (held frames
      // count).
      {state::AnimalKind::Gorilla, state::Map::City, 8, 0x59960396b757f948ull, 876},
      {state::AnimalKind::Dino, state::Map::Village, 7, 0xdffae58f6f7d15dbull, 312},
  };
  for (const Case& level : cases) {
    const std::string name = std::string(state::Info(level.kind).name) + "-" +
                             std::to_string(static_cast<int>(level.map)) + "-" +
                             std::to_string(level.index + 1);
    SCOPED_TRACE(name);
    ExpectAsStored(Play(level), level.digest, level.calls, name);
  }
}

// Prey walking along walls of props on a ground, past their waypoints, while the player circles.
TEST(ContactOrder, EveryContactCallOfADenseHerdIsAsBefore) {
  const test::QuietLog quiet;
  test::LevelWorld level({.physics = true});
  level.Select(state::AnimalKind::Dino, state::Map::City, 3);
  level.onBuild = [](test::LevelScene& scene) {
    engine::Object& root = scene.world.CreateObject("Herd", &scene.scenery);
    test::AddDenseHerd(scene, root, 300);
    test::MakeCirclingPlayer(scene);
  };
  Trace trace;
  trace.Record(*level.world.GetServices().physics);
  level.LoadLevel();
  test::StartCircling(level.world);
  for (; trace.frame < 1200; ++trace.frame) level.world.Frame(test::kStep);
  ExpectAsStored(trace, 0x7798cfcf97374e07ull, 7381, "dense-herd");
}

}  // namespace
