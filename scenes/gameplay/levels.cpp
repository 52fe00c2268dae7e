// The twenty level tables: one per map and level, shared by the four kinds. Each picks places of
// its map (layout.h) by index. Going up the levels: more captors, faster and wider patrols, fewer
// targets to spare, and targets spread further from the spawns.
#include "scenes/gameplay/layout.h"

namespace scenes::gameplay_scene {
namespace {

using gameplay::Target;

// Prey of one kind on the given walks, their colours cycling through the model's variants.
void Add(std::vector<PreyPick>& prey, Target kind, std::initializer_list<int> walks) {
  int variant = 0;
  for (int walk : walks) prey.push_back({kind, walk, variant++});
}

struct Picks {
  std::array<int, 4> spawns;
  std::initializer_list<int> men, sheep, rabbits, cows;
  std::initializer_list<int> busStops, movingBuses, houses;
  std::initializer_list<CaptorPick> captors;
};

LevelLayout Level(const Picks& picks) {
  LevelLayout level{picks.spawns, {}, picks.busStops, picks.movingBuses, picks.houses, picks.captors};
  Add(level.prey, Target::Male, picks.men);
  Add(level.prey, Target::Sheep, picks.sheep);
  Add(level.prey, Target::Rabbit, picks.rabbits);
  Add(level.prey, Target::Cow, picks.cows);
  return level;
}

// City: men on pavement beats, buses at stops or on the ring road, houses on lots; captors P0 to
// P2 ring downtown blocks, P3 to P7 walk beats at the edges.
const std::array<LevelLayout, state::kLevelsPerMap> kCityLevels = {
    Level({.spawns = {6, 4, 5, 7}, .men = {0, 1, 2, 3, 10, 13}, .captors = {{4, 2}}}),
    Level({.spawns = {4, 5, 6, 7}, .men = {0, 2, 10, 11, 13}, .busStops = {0, 2, 5, 6}, .captors = {{4, 2}}}),
    Level(
        {.spawns = {0, 4, 5, 6}, .men = {1, 3, 10, 13}, .busStops = {0, 1, 4, 6, 8}, .captors = {{6, 2.5f}}}),
    Level({.spawns = {4, 5, 6, 7},
           .men = {0, 1, 14, 15},
           .busStops = {1, 3, 5, 7},
           .captors = {{4, 2.5f}, {6, 2.5f}}}),
    Level({.spawns = {0, 1, 2, 3},
           .men = {2, 10, 11, 13},
           .houses = {4, 7, 13},
           .captors = {{0, 2.5f}, {6, 2.5f}}}),
    Level({.spawns = {0, 1, 2, 3},
           .men = {4, 5},
           .busStops = {2, 3, 9, 12},
           .houses = {0, 5, 9, 16},
           .captors = {{0, 3}, {7, 3}}}),
    Level({.spawns = {1, 2, 3, 7},
           .men = {4, 5, 8, 9},
           .busStops = {10, 11, 13},
           .captors = {{0, 3}, {1, 3}, {6, 3}}}),
    Level({.spawns = {0, 3, 4, 5},
           .men = {8, 18, 19},
           .busStops = {0, 8},
           .movingBuses = {3},
           .houses = {1, 3, 10, 14},
           .captors = {{1, 3.5f}, {2, 3.5f}, {7, 3.5f}}}),
    Level({.spawns = {0, 1, 2, 3},
           .men = {4, 5, 14, 18, 19},
           .busStops = {1, 5, 10},
           .movingBuses = {1, 6},
           .houses = {2, 8, 15},
           .captors = {{0, 3.5f}, {1, 3.5f}, {2, 3.5f}, {6, 3.5f}}}),
    Level({.spawns = {4, 5, 6, 7},
           .men = {8, 9, 15, 18},
           .busStops = {11},
           .movingBuses = {3, 7},
           .houses = {6, 11, 17},
           .captors = {{0, 4}, {1, 4}, {2, 4}, {4, 4}}}),
};

// Village: sheep in the paddock's pens, cows in the pasture's, rabbits in the fields, villagers on
// the verges; captors P0 to P2 ring the paddocks, P3 to P6 walk the ring lane's verges, P7 rings
// the pond.
const std::array<LevelLayout, state::kLevelsPerMap> kVillageLevels = {
    Level({.spawns = {4, 5, 6, 7},
           .sheep = {0, 1, 2, 3, 4},
           .rabbits = {0, 2, 4, 6, 8},
           .cows = {0, 1, 2, 3},
           .captors = {{5, 2}}}),
    Level({.spawns = {0, 1, 2, 3},
           .men = {0, 1},
           .sheep = {1, 2, 3, 4, 5},
           .cows = {0, 1, 2, 3, 4},
           .captors = {{3, 2}}}),
    Level({.spawns = {4, 5, 6, 7},
           .men = {4},
           .sheep = {0, 2, 3, 5},
           .rabbits = {1, 3, 4, 5, 7},
           .captors = {{6, 2.5f}}}),
    Level({.spawns = {0, 1, 2, 3},
           .men = {5},
           .rabbits = {0, 2, 6, 8},
           .cows = {1, 2, 4, 5},
           .captors = {{3, 2.5f}, {4, 2.5f}}}),
    Level({.spawns = {4, 5, 6, 7},
           .men = {6},
           .sheep = {0, 1, 3, 4, 5},
           .cows = {0, 2, 3, 5},
           .captors = {{0, 2.5f}, {5, 2.5f}}}),
    Level({.spawns = {0, 1, 2, 3},
           .men = {7},
           .sheep = {0, 2, 4, 5},
           .rabbits = {1, 3, 5, 7},
           .cows = {0, 1, 4, 5},
           .captors = {{1, 3}, {2, 3}}}),
    Level({.spawns = {4, 5, 6, 7},
           .men = {8},
           .rabbits = {0, 4, 6, 8},
           .cows = {1, 3, 5},
           .captors = {{0, 3}, {2, 3}, {7, 3}}}),
    Level({.spawns = {0, 1, 2, 3},
           .men = {9},
           .sheep = {1, 2, 4, 5},
           .rabbits = {2, 3, 5, 7},
           .cows = {0, 2, 4},
           .captors = {{0, 3.5f}, {1, 3.5f}, {6, 3.5f}}}),
    Level({.spawns = {4, 5, 6, 7},
           .men = {2},
           .sheep = {0, 3, 5},
           .rabbits = {0, 1, 4, 6, 8},
           .cows = {0, 1, 3, 5},
           .captors = {{0, 3.5f}, {1, 3.5f}, {2, 3.5f}, {7, 3.5f}}}),
    Level({.spawns = {0, 1, 2, 3},
           .men = {3, 6},
           .sheep = {1, 2, 4},
           .rabbits = {2, 3, 6, 7},
           .cows = {2, 3, 4},
           .captors = {{0, 4}, {1, 4}, {2, 4}, {3, 4}}}),
};

}  // namespace

const MapLayout& Layout(state::Map map) {
  static const MapLayout city{CityScenery(), CityPlaces(), kCityLevels};
  static const MapLayout village{VillageScenery(), VillagePlaces(), kVillageLevels};
  return map == state::Map::City ? city : village;
}

}  // namespace scenes::gameplay_scene
