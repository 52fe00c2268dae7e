// A dense herd for test::LevelWorld levels with physics: prey that stand on a ground collider and
// walk lanes lined by a wall of props, so every prey touches the ground and one or two props at
// any time (two where it passes the seam between two props). The benchmark measures the frame's
// cost per prey with it; the contact tests record its contact calls.
//
//   level.Select(state::AnimalKind::Dino, state::Map::City, 3);  // male 2, bus 2: stays in play
//   level.onBuild = [](test::LevelScene& scene) {
//     engine::Object& root = scene.world.CreateObject("Herd", &scene.scenery);
//     test::AddDenseHerd(scene, root, 500);
//     test::MakeCirclingPlayer(scene);
//   };
//   level.LoadLevel();
//   test::StartCircling(level.world);
//
// Lanes are 30 long, along z, with a waypoint trigger at each end; kPreyPerLane prey walk each,
// 3 apart, starting at a fraction of that spacing of the lane's own (so lanes do not reach their
// waypoints in the same frame). The lanes fill rows on both sides of |x| < 25, rows 36 apart; the
// player of the level fixture stands in that clear middle. Props are boxes 2 wide, 2 high and
// kPropLength long less a gap of 0.1, their inner face 0.05 inside the prey's capsules (radius
// 0.4), end to end along the lane and 0.1 above the ground (props touch no other prop nor the
// ground); the ground is one box whose top is at y = 0, the prey's capsules reaching 0.75 below it.
#pragma once

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/anim/anim.h"
#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "gameplay/animal_attack.h"
#include "gameplay/layers.h"
#include "gameplay/object_break.h"
#include "gameplay/waypoin_controller.h"
#include "tests/support/level_fixture.h"

namespace test {

inline constexpr int kPreyPerLane = 10;
inline constexpr float kLaneLength = 30;
inline constexpr float kPropLength = 3;

inline std::shared_ptr<const engine::AnimatorController> WalkRunStates() {
  auto states = std::make_shared<engine::AnimatorController>();
  states->AddState("walk", {"Walk", 1.0f}).AddState("run", {"Run", 0.6f}).AddState("idle", {"Idle", 1.0f});
  states->AddTransition({"walk", "run", {engine::IfTrue("run")}, 0.2f});
  states->AddTransition({"run", "walk", {engine::IfTrue("walk")}, 0.2f});
  return states;
}

inline engine::Ref<engine::Object> LaneWaypoint(engine::World& world, engine::Object& parent, glm::vec3 at) {
  engine::Object& point = world.CreateObject("Waypoint", &parent);
  point.SetPosition(at);
  point.SetTag("NextPoint");
  point.AddComponent<engine::BoxCollider>(glm::vec3(2)).SetTrigger(true);
  return engine::Ref<engine::Object>(point);
}

// A lane of two waypoints kLaneLength apart, along z, starting at `start`.
inline std::vector<engine::Ref<engine::Object>> Lane(engine::World& world, engine::Object& parent,
                                                     glm::vec3 start) {
  return {LaneWaypoint(world, parent, start),
          LaneWaypoint(world, parent, start + glm::vec3(0, 0, kLaneLength))};
}

// Spots outside |x| < 25: rows of `perRow` on each side, `spacing` apart across a row and
// `rowSpacing` apart from row to row.
inline glm::vec3 Spot(int index, int perRow, float spacing, float rowSpacing, float zStart) {
  const float side = index % 2 == 0 ? 1.0f : -1.0f;
  const int slot = index / 2;
  return {side * (30.0f + static_cast<float>(slot % perRow) * spacing), 0,
          zStart + static_cast<float>(slot / perRow) * rowSpacing};
}

// Where lane `lane` of `lanes` starts: rows of 5 a side at 50 lanes, wider rows for more, so the
// herd keeps its density.
inline glm::vec3 LaneStart(int lane, int lanes) { return Spot(lane, std::max(5, lanes / 10), 12, 36, -180); }

// One prey as the level's: a kinematic trigger capsule on the prey layer walking `path`.
inline engine::Object& AddLanePrey(LevelScene& scene, engine::Object& root,
                                   const std::shared_ptr<const engine::AnimatorController>& states,
                                   const std::vector<engine::Ref<engine::Object>>& path, glm::vec3 at,
                                   int i) {
  engine::Object& prey = scene.world.CreateObject("Prey", &root);
  prey.SetPosition(at);
  prey.AddComponent<engine::Animator>(states);
  prey.AddComponent<engine::AudioSource>();
  prey.AddComponent<engine::Rigidbody>().SetKinematic(true);
  auto& capsule = prey.AddComponent<engine::CapsuleCollider>(0.4f, 1.5f);
  capsule.SetTrigger(true);
  gameplay::PutOnPreyLayer(capsule);
  auto& walker = prey.AddComponent<WaypoinController>();
  walker.waypoints = path;
  walker.movementSpeed = 1;
  auto& attack = prey.AddComponent<AnimalAttack>();
  attack.Score = 10;
  attack.ID = 2 + i % 4;
  attack.DinoPickupObj = {scene.controller.DinoPlayers[0]};
  return prey;
}

// `lanes` lanes of kPreyPerLane prey each, as the level's herds.
inline void AddLanes(LevelScene& scene, engine::Object& root,
                     const std::shared_ptr<const engine::AnimatorController>& states, int lanes,
                     bool walled = false) {
  engine::World& world = scene.world;
  for (int lane = 0; lane < lanes; ++lane) {
    const glm::vec3 start = LaneStart(lane, lanes);
    const auto path = Lane(world, root, start);
    const float phase = 3.0f * std::fmod(0.618034f * static_cast<float>(lane), 1.0f);
    for (int i = 0; i < kPreyPerLane; ++i)
      AddLanePrey(scene, root, states, path, start + glm::vec3(0, 0, phase + 3.0f * static_cast<float>(i)),
                  i);
    if (!walled) continue;
    const int props = static_cast<int>(std::ceil((kLaneLength + 4) / kPropLength));
    for (int p = 0; p < props; ++p) {
      engine::Object& prop = world.CreateObject("Wall", &root);
      prop.SetPosition(start + glm::vec3(1.35f, 1.1f, -2 + kPropLength * (static_cast<float>(p) + 0.5f)));
      prop.AddComponent<engine::BoxCollider>(glm::vec3(2, 2, kPropLength - 0.1f));
      prop.AddComponent<ObjectBreak>().myID = 6 + p % 2;
    }
  }
}

// The player as the benchmarks set it up: the active Dino variant gets a solid capsule and a
// catching trigger "Mouth" ahead, and walks a circle of radius 8 once StartCircling has set the axes.
inline void MakeCirclingPlayer(LevelScene& scene) {
  engine::Object& player = *scene.controller.DinoPlayers[0];
  player.AddComponent<engine::CapsuleCollider>(1.0f, 3.0f);
  engine::Object& mouth = scene.world.CreateObject("Mouth", &player);
  mouth.SetLocalPosition({0, 1, 1.5f});
  mouth.SetTag("Player");
  mouth.AddComponent<engine::SphereCollider>(0.6f).SetTrigger(true);
  auto& movement = *player.GetComponent<AnimalController>();
  movement.WalkSpeed_Forward = 4;
  movement.RotateSpeed = 30;
}

inline void StartCircling(engine::World& world) {
  auto& input = *world.GetServices().input;
  input.SetAxisOverride("Vertical", 0.5f);
  input.SetAxisOverride("Horizontal", 0.5f);
}

inline void AddDenseHerd(LevelScene& scene, engine::Object& root, int prey) {
  engine::Object& ground = scene.world.CreateObject("Ground", &root);
  ground.SetPosition({0, -50, 0});
  ground.AddComponent<engine::BoxCollider>(glm::vec3(4000, 100, 4000));
  AddLanes(scene, root, WalkRunStates(), prey / kPreyPerLane, true);
}

}  // namespace test
