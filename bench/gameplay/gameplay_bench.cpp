// Frame cost of a level in play: the level controller, 500 prey (or more, the argument) walking
// their lanes, 300 props
// (breakable props, wreck-leaving props, buildings), 20 captors on patrol and the player animal
// walking a circle, with every behaviour, the animation and the physics systems running.
//
// The player circles a clear area in the middle, so the level stays in play for the whole run
// (nothing is caught or broken and the scene never changes); prey inside 20 units of it run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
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
#include "tests/support/level_fixture.h"

namespace {

constexpr int kProps = 300;
constexpr int kCaptors = 20;
constexpr int kPreyPerLane = 10;

std::shared_ptr<const engine::AnimatorController> WalkRunStates() {
  auto states = std::make_shared<engine::AnimatorController>();
  states->AddState("walk", {"Walk", 1.0f}).AddState("run", {"Run", 0.6f}).AddState("idle", {"Idle", 1.0f});
  states->AddTransition({"walk", "run", {engine::IfTrue("run")}, 0.2f});
  states->AddTransition({"run", "walk", {engine::IfTrue("walk")}, 0.2f});
  return states;
}

engine::Ref<engine::Object> Waypoint(engine::World& world, engine::Object& parent, glm::vec3 at) {
  engine::Object& point = world.CreateObject("Waypoint", &parent);
  point.SetPosition(at);
  point.SetTag("NextPoint");
  point.AddComponent<engine::BoxCollider>(glm::vec3(2)).SetTrigger(true);
  return engine::Ref<engine::Object>(point);
}

// A lane of two waypoints 30 units apart, along z, starting at `start`.
std::vector<engine::Ref<engine::Object>> Lane(engine::World& world, engine::Object& parent, glm::vec3 start) {
  return {Waypoint(world, parent, start), Waypoint(world, parent, start + glm::vec3(0, 0, 30))};
}

// Lanes and props stand outside |x| < 25 (the player's circle has a radius of 8): rows of
// `perRow` spots on each side, `spacing` apart across a row and `rowSpacing` apart from row to row.
glm::vec3 Spot(int index, int perRow, float spacing, float rowSpacing, float zStart) {
  const float side = index % 2 == 0 ? 1.0f : -1.0f;
  const int slot = index / 2;
  return {side * (30.0f + static_cast<float>(slot % perRow) * spacing), 0,
          zStart + static_cast<float>(slot / perRow) * rowSpacing};
}

glm::vec3 Spot(int index, int perRow, float spacing, float zStart) {
  return Spot(index, perRow, spacing, spacing, zStart);
}

// The lanes fill rows of 5 per side at 500 prey; more prey widen the rows, so the herd keeps its
// density and stays clear of the props and captors. As the beats of a level's prey, a lane crosses
// no other lane's waypoint (rows 36 apart; a lane with its waypoints is 32 long), and the herds do
// not walk in step: each lane's prey stand at their own fraction of the 3-unit spacing, so they
// reach their waypoints at times of their own, not all in the same frame.
void AddPrey(test::LevelScene& scene, engine::Object& root,
             const std::shared_ptr<const engine::AnimatorController>& states, int count) {
  engine::World& world = scene.world;
  const int lanes = count / kPreyPerLane;
  const int perRow = std::max(5, lanes / 10);
  for (int lane = 0; lane < lanes; ++lane) {
    const glm::vec3 start = Spot(lane, perRow, 12, 36, -180);
    const auto path = Lane(world, root, start);
    const float phase = 3.0f * std::fmod(0.618034f * static_cast<float>(lane), 1.0f);
    for (int i = 0; i < kPreyPerLane; ++i) {
      engine::Object& prey = world.CreateObject("Prey", &root);
      prey.SetPosition(start + glm::vec3(0, 0, phase + 3.0f * static_cast<float>(i)));
      prey.AddComponent<engine::Animator>(states);
      prey.AddComponent<engine::AudioSource>();
      prey.AddComponent<engine::Rigidbody>().SetKinematic(true);
      auto& capsule = prey.AddComponent<engine::CapsuleCollider>(0.4f, 1.5f);
      capsule.SetTrigger(true);
      gameplay::PutOnPreyLayer(capsule);  // as the level's prey
      auto& walker = prey.AddComponent<WaypoinController>();
      walker.waypoints = path;
      walker.movementSpeed = 1;
      auto& attack = prey.AddComponent<AnimalAttack>();
      attack.Score = 10;
      attack.ID = 2 + i % 4;
      attack.DinoPickupObj = {scene.controller.DinoPlayers[0]};
    }
  }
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
    walker.waypoints = Lane(world, root, start);
    walker.movementSpeed = 2;
    engine::Object& carry = world.CreateObject("Carry", &captor);
    carry.SetLocalPosition({0, 2, 1});
    captor.AddComponent<AnimalAttck_Main>().PickupObj = engine::Ref<engine::Object>(carry);
  }
}

void BM_LevelInPlay(benchmark::State& state) {
  engine::log::SetMinimumLevel(engine::log::Level::Error);
  test::LevelWorld level({.physics = true});
  level.Select(state::AnimalKind::Dino, state::Map::City, 3);  // male 2, bus 2: stays in play
  const auto preyCount = static_cast<int>(state.range(0));
  level.onBuild = [preyCount](test::LevelScene& scene) {
    const auto states = WalkRunStates();
    engine::Object& content = scene.world.CreateObject("Content", &scene.scenery);
    AddPrey(scene, content, states, preyCount);
    AddProps(scene, content, states);
    AddCaptors(scene, content, states);
    engine::Object& player = *scene.controller.DinoPlayers[0];
    player.AddComponent<engine::CapsuleCollider>(1.0f, 3.0f);
    engine::Object& mouth = scene.world.CreateObject("Mouth", &player);
    mouth.SetLocalPosition({0, 1, 1.5f});
    mouth.SetTag("Player");
    mouth.AddComponent<engine::SphereCollider>(0.6f).SetTrigger(true);
    auto& movement = *player.GetComponent<AnimalController>();
    movement.WalkSpeed_Forward = 4;
    movement.RotateSpeed = 30;
  };
  level.LoadLevel();
  // Spawn point 3 of the Dino's City map stands near the origin; the circle stays in the clear.
  auto& input = *level.world.Service<engine::Input>();
  input.SetAxisOverride("Vertical", 0.5f);
  input.SetAxisOverride("Horizontal", 0.5f);
  test::RunFrames(level.world, 120);  // start everything and settle the contacts
  GameController& controller = level.Controller();

  for (auto _ : state) level.world.Frame(test::kStep);

  const auto stats = level.world.Service<engine::PhysicsWorld>()->GetStats();
  state.counters["colliders"] = static_cast<double>(stats.colliders);
  state.counters["touching_pairs"] = static_cast<double>(stats.touchingPairs);
  state.counters["in_play"] = level.InScene("GamePlay") && GameController::GameOver == 0 ? 1 : 0;
  state.counters["males_left"] = controller.MaleDeadnumber;
  state.counters["time_per_prey"] =  // the whole frame shared out: seconds
      benchmark::Counter(static_cast<double>(state.iterations()) * preyCount,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  engine::log::SetMinimumLevel(engine::log::Level::Info);
}
BENCHMARK(BM_LevelInPlay)->Unit(benchmark::kMicrosecond)->Arg(500)->Arg(1000)->Arg(2000)->Arg(5000);

}  // namespace

BENCHMARK_MAIN();
