// Frame cost of a level in play: the level controller, 500 prey (or more, the argument) walking
// their lanes, 300 props
// (breakable props, wreck-leaving props, buildings), 20 captors on patrol and the player animal
// walking a circle, with every behaviour, the animation and the physics systems running.
//
// BM_DenseLevelInPlay is the same level with the dense herd of tests/support/dense_herd.h instead
// of the prey, props and captors: each prey stands on the ground and against one or two props.
//
// The player circles a clear area in the middle, so the level stays in play for the whole run
// (nothing is caught or broken and the scene never changes); prey inside 20 units of it run.
// Counters: colliders, touching pairs (collider pairs in contact after the last step), whether the
// level is still in play, and the frame's time per prey.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "gameplay/animal_attack.h"
#include "gameplay/animal_attck_main.h"
#include "gameplay/animal_controller.h"
#include "gameplay/breakhouse.h"
#include "gameplay/game_controller.h"
#include "gameplay/layers.h"
#include "gameplay/object_break.h"
#include "gameplay/waypoin_controller.h"
#include "tests/support/dense_herd.h"
#include "tests/support/level_fixture.h"

namespace {

constexpr int kProps = 300;
constexpr int kCaptors = 20;

using test::Spot;

glm::vec3 Spot(int index, int perRow, float spacing, float zStart) {
  return Spot(index, perRow, spacing, spacing, zStart);
}

void AddProps(test::LevelScene& scene, engine::Object& root,
              const std::shared_ptr<const engine::AnimatorController>& states) {
  engine::World& world = scene.world;
  for (int i = 0; i < kProps; ++i) {
    engine::Object& prop = world.CreateObject("Prop", &root);
    prop.SetPosition(Spot(i, 10, 6, 30) + glm::vec3(0, 1, 0));
    prop.AddComponent<engine::BoxCollider>(glm::vec3(2));
    switch (i % 6) {
      case 0:
        prop.AddComponent<engine::Animator>(states);
        prop.AddComponent<engine::AudioSource>();
        prop.AddComponent<engine::Rigidbody>().SetKinematic(true);
        prop.AddComponent<Breakhouse>();
        break;
      case 1:
        prop.AddComponent<ObjectBreak2>();
        break;
      default:
        prop.AddComponent<ObjectBreak>().myID = 6 + i % 2;
        break;
    }
  }
}

void AddCaptors(test::LevelScene& scene, engine::Object& root,
                const std::shared_ptr<const engine::AnimatorController>& states) {
  engine::World& world = scene.world;
  for (int i = 0; i < kCaptors; ++i) {
    const glm::vec3 start = Spot(i, 5, 15, 100);
    engine::Object& captor = world.CreateObject("Captor", &root);
    captor.SetPosition(start);
    captor.AddComponent<engine::Animator>(states);
    captor.AddComponent<engine::BoxCollider>(glm::vec3(3)).SetTrigger(true);
    auto& walker = captor.AddComponent<WaypoinController>();
    walker.waypoints = test::Lane(world, root, start);
    walker.movementSpeed = 2;
    engine::Object& carry = world.CreateObject("Carry", &captor);
    carry.SetLocalPosition({0, 2, 1});
    captor.AddComponent<AnimalAttck_Main>().PickupObj = engine::Ref<engine::Object>(carry);
  }
}

// The level with `preyCount` prey, built by `build`, in play: the player circles the clear middle.
void RunLevel(benchmark::State& state, int preyCount, const std::function<void(test::LevelScene&)>& build) {
  engine::log::SetMinimumLevel(engine::log::Level::Error);
  test::LevelWorld level({.physics = true});
  level.Select(state::AnimalKind::Dino, state::Map::City, 3);  // male 2, bus 2: stays in play
  level.onBuild = [&build](test::LevelScene& scene) {
    build(scene);
    test::MakeCirclingPlayer(scene);
  };
  level.LoadLevel();
  // Spawn point 3 of the Dino's City map stands near the origin; the circle stays in the clear.
  test::StartCircling(level.world);
  test::RunFrames(level.world, 120);  // start everything and settle the contacts
  GameController& controller = level.Controller();

  for (auto _ : state) level.world.Frame(test::kStep);

  const auto stats = level.world.GetServices().physics->GetStats();
  state.counters["colliders"] = static_cast<double>(stats.colliders);
  state.counters["touching_pairs"] = static_cast<double>(stats.touchingPairs);
  state.counters["in_play"] = level.InScene("GamePlay") && GameController::GameOver == 0 ? 1 : 0;
  state.counters["males_left"] = controller.MaleDeadnumber;
  state.counters["time_per_prey"] =  // the whole frame shared out: seconds
      benchmark::Counter(static_cast<double>(state.iterations()) * preyCount,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  engine::log::SetMinimumLevel(engine::log::Level::Info);
}

void BM_LevelInPlay(benchmark::State& state) {
  const auto preyCount = static_cast<int>(state.range(0));
  RunLevel(state, preyCount, [preyCount](test::LevelScene& scene) {
    const auto states = test::WalkRunStates();
    engine::Object& content = scene.world.CreateObject("Content", &scene.scenery);
    test::AddLanes(scene, content, states, preyCount / test::kPreyPerLane);
    AddProps(scene, content, states);
    AddCaptors(scene, content, states);
  });
}
BENCHMARK(BM_LevelInPlay)->Unit(benchmark::kMicrosecond)->Arg(500)->Arg(1000)->Arg(2000)->Arg(5000);

// The dense herd (tests/support/dense_herd.h): every prey on the ground and against one or two
// props, so touching pairs grow about three to a prey.
void BM_DenseLevelInPlay(benchmark::State& state) {
  const auto preyCount = static_cast<int>(state.range(0));
  RunLevel(state, preyCount, [preyCount](test::LevelScene& scene) {
    engine::Object& content = scene.world.CreateObject("Content", &scene.scenery);
    test::AddDenseHerd(scene, content, preyCount);
  });
}
BENCHMARK(BM_DenseLevelInPlay)->Unit(benchmark::kMicrosecond)->Arg(500)->Arg(1000)->Arg(2000)->Arg(5000);

}  // namespace

BENCHMARK_MAIN();
