// scenes/gameplay/detail: the pieces of the GamePlay build and what they share. Internal.
//
// Root order is hierarchy order, which is start order: the ad service first (so the level-start
// event finds it), the level controller next (its set-up
// runs before any prey or prop starts, so the target table's kind stamps find nothing of this
// scene to rewrite), the players, the maps, the kind-and-map objects with their levels, the spawn
// points, the camera, the heads-up display. Inside a level the prey come last, so the walker that
// starts last (the one whose pace the prey set) is a prey's.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/gameplay/layout.h"
#include "scenes/kit/kit.h"

class GameController;

namespace scenes::gameplay_scene {

constexpr std::size_t MapSlot(state::Map map) { return map == state::Map::City ? 0 : 1; }

// Shared while one GamePlay scene is built.
struct Site {
  engine::World& world;
  kit::Sounds sounds;
  GameController* controller = nullptr;  // null without a preference store
  kit::CarryPoints carry;                // every player variant's carry point
  std::array<engine::Object*, 2> maps{};
  // The waypoints of each map's first traffic route, shared by every vehicle that drives it.
  std::array<std::vector<engine::Ref<engine::Object>>, 2> trafficRoute;
  std::vector<engine::Ref<engine::BoxCollider>> obstacles;  // what the camera must not enter
  std::array<float, 4> animalHeights{8, 8, 8, 8};           // by kind, for the camera's framing
  engine::Object* camera = nullptr;                         // once built
};

void BuildPlayers(Site& site);              // players.cpp
void BuildMap(Site& site, state::Map map);  // build_map.cpp
// The land past the map's edge, under `root` (beyond.cpp).
void BuildBeyond(Site& site, engine::Object& root, state::Map map);
void BuildLevels(Site& site);                           // build_level.cpp
void BuildSpawns(Site& site);                           // players.cpp
void BuildTaskPanels(Site& site, engine::Object& hud);  // task_panels.cpp
void BuildTutorial(Site& site, engine::Object& hud);    // task_panels.cpp
// "Eat 2 men. Smash 2 buses." from a level's row of targets (task_panels.cpp).
std::string MissionText(const gameplay::TargetRow& row);

// A walker on an already built route, starting on corner `start` and facing the next.
void DriveRoute(engine::Object& walker, const std::vector<engine::Ref<engine::Object>>& route, int start,
                float speed);  // build_map.cpp

// The level a kind will play: its map and level index, when the stored choices name one.
struct PlannedLevel {
  state::AnimalKind kind;
  state::Map map;
  std::size_t level;
};
std::vector<PlannedLevel> PlannedLevels(const engine::prefs::PreferenceStore& prefs);  // build_level.cpp

}  // namespace scenes::gameplay_scene
