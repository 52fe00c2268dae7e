// scenes/gameplay/layout: the two maps and their twenty level tables, as data.
//
// A map is its scenery (ground, roads and lanes, buildings, street props, the animals and traffic
// that belong to the place) and its places: the loops prey walk, the spots buses park on, the lots
// houses stand on, the beats captors patrol and the spawn spots. A level table picks places by
// index: which prey walk which loops, which buses and houses stand, which captors patrol at what
// pace, and where each kind starts. One table serves the four kinds of a map and level; the
// GamePlay scene builds it into each kind's level object.
//
// What the tables promise (tests/scenes/level_layout_test.cpp checks all 80 levels):
// - enough prey, buses and houses for every kind's row of the level's targets, with some to spare;
// - spawns inside the map's walkable area and clear of buildings;
// - every loop closed, clear of buildings and of every other walker's waypoints;
// - no captor starting within kCaptorReach of a spawn.
//
// Lifetime: constant data for the whole run.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "gameplay/level_targets.h"
#include "scenes/kit/placing.h"
#include "scenes/models/models.h"
#include "state/progress.h"

namespace scenes::gameplay_scene {

using kit::Spot;
using Loop = std::vector<Spot>;  // closed: after the last corner the walker heads for the first

// An axis-aligned rectangle on the ground.
struct Area {
  float x0, z0, x1, z1;
  bool Contains(float x, float z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
};

// ---- Scenery

struct GroundPatch {
  Area area;
  glm::vec3 colour;
  float lift = 0.01f;  // above the ground plane, layered so patches never fight for depth
};
struct RoadPiece {
  Spot spot;  // the centre; yaw 0 runs along Z, 90 along X
  float length;
};
enum class BuildingKind { Office, House, Barn };
struct Building {
  BuildingKind kind;
  Spot spot;
  models::OfficeStyle style{};  // offices only
};
enum class PropKind { Tree, Lamp, Car, Fence, Cart, Hay };
struct Prop {
  PropKind kind;
  Spot spot;
  float length = 0;  // fences: along their yaw
};
// Walkers that belong to the place, not to a level (park sheep, farm traffic).
struct Stroller {
  gameplay::Target kind;
  int variant;
  Loop loop;
};
// Vehicles sharing one closed route (its waypoints made once), each starting on its own corner.
struct Traffic {
  Loop route;
  float speed;
  struct Vehicle {
    PropKind kind;  // Car or Cart
    int variant;
    int startCorner;
  };
  std::vector<Vehicle> vehicles;
};
struct Scenery {
  Area walkable;  // the player animal stays inside it
  Area ground;    // the ground plane, reaching past the edge into the fog
  glm::vec3 groundColour;
  glm::vec3 edgeColour;  // the wall or hedge around the walkable area
  float edgeHeight;
  std::vector<GroundPatch> patches;
  std::vector<RoadPiece> roads;
  std::vector<Spot> crossings;
  std::vector<Building> buildings;
  std::vector<Prop> props;
  std::vector<Stroller> strollers;
  std::vector<Traffic> traffic;
  float fogDensity;
};

// ---- Places the level tables pick from

struct Patrol {
  Loop route;
  Spot truck;  // where its cage truck is parked
};
struct Places {
  // Loops for each prey kind, by gameplay::Target (buses and buildings have none).
  std::array<std::vector<Loop>, gameplay::kTargetCount> walks;
  std::vector<Spot> busStops;
  std::vector<Spot> houseLots;
  std::vector<Patrol> patrols;
  std::vector<Spot> spawns;
};

// ---- Level tables

struct PreyPick {
  gameplay::Target kind;
  int walk;  // index into Places::walks[kind]
  int variant;
};
struct CaptorPick {
  int patrol;       // index into Places::patrols
  float speed;      // its patrol pace
  float sight = 0;  // how near the animal must come for it to give chase; 0 never chases
  float chase = 0;  // its pace when it does
  float leash = 0;  // how far from where it set off it runs before giving up
};
struct LevelLayout {
  std::array<int, 4> spawns;  // index into Places::spawns, by kind in kind order
  std::vector<PreyPick> prey;
  std::vector<int> busStops;     // parked buses
  std::vector<int> movingBuses;  // buses on the map's first traffic route, by start corner
  std::vector<int> houses;       // house lots
  std::vector<CaptorPick> captors;
};

struct MapLayout {
  const Scenery& scenery;
  const Places& places;
  const std::array<LevelLayout, state::kLevelsPerMap>& levels;
};
const MapLayout& Layout(state::Map map);  // levels.cpp

// The pieces, one file each.
const Scenery& CityScenery();  // city_map.cpp
const Places& CityPlaces();
const Scenery& VillageScenery();  // village_map.cpp
const Places& VillagePlaces();

// A captor's first corner is at least this far from every spawn of its level.
inline constexpr float kCaptorReach = 30;
// Prop kind codes of the counted props (ObjectBreak::myID).
inline constexpr int kBusCode = 6;
inline constexpr int kBuildingCode = 7;

}  // namespace scenes::gameplay_scene
