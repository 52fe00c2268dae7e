// The twenty level tables: one per map and level, shared by the four kinds. Each picks places of
// its map (layout.h) by index. Going up the levels: more captors (the patrols each table picks),
// faster, seeing further and running harder (kThreat, the same for both maps), fewer targets to
// spare, and targets spread further from the spawns. bench/bot/ramp_table prints what this costs
// the bots level by level.
#include "scenes/gameplay/layout.h"

namespace scenes::gameplay_scene {
namespace {

using gameplay::Target;

// Prey of one kind on the given walks, their colours cycling through the model's variants.
void Add(std::vector<PreyPick>& prey, Target kind, std::initializer_list<int> walks) {
  int variant = 0;
  for (int walk : walks) prey.push_back({kind, walk, variant++});
}

// How every captor of a level walks and watches, by level index: blind patrols on the first two
// levels, then eyes that reach further and a run that closes faster on each level after.
struct Threat {
  float pace, sight, chase, leash;
};
constexpr std::array<Threat, state::kLevelsPerMap> kThreat = {{
    {2.0f, 0, 0, 0},
    {2.0f, 0, 0, 0},
    {2.5f, 7, 5, 16},
    {2.5f, 8, 5.5f, 18},
    {3.0f, 9, 6, 20},
    {3.0f, 10, 6.5f, 22},
    {3.5f, 12, 7, 26},
    {3.5f, 13, 7.5f, 30},
    {4.0f, 16, 9, 36},
    {4.0f, 18, 10, 44},
}};

struct Picks {
  std::size_t index;  // the level's, for its threat
  std::array<int, 4> spawns;
  std::initializer_list<int> men, sheep, rabbits, cows;
  std::initializer_list<int> busStops, movingBuses, houses;
  std::initializer_list<int> patrols;  // one captor on each
};

LevelLayout Level(const Picks& picks) {
  LevelLayout level{picks.spawns, {}, picks.busStops, picks.movingBuses, picks.houses, {}};
  const Threat& threat = kThreat[picks.index];
  for (int patrol : picks.patrols)
    level.captors.push_back({patrol, threat.pace, threat.sight, threat.chase, threat.leash});
  Add(level.prey, Target::Male, picks.men);
  Add(level.prey, Target::Sheep, picks.sheep);
  Add(level.prey, Target::Rabbit, picks.rabbits);
  Add(level.prey, Target::Cow, picks.cows);
  return level;
}

// City: men on pavement beats, buses at stops or on the ring road, houses on lots; captors P0 to
// P2 ring downtown blocks, P3 to P7 walk beats at the edges.
const std::array<LevelLayout, state::kLevelsPerMap> kCityLevels = {
    Level({.index = 0, .spawns = {6, 4, 5, 7}, .men = {0, 1, 2, 3, 10, 13}, .patrols = {4}}),
    Level({.index = 1,
           .spawns = {4, 5, 6, 7},
           .men = {0, 2, 10, 11, 13},
           .busStops = {0, 2, 5, 6},
           .patrols = {4}}),
    Level({.index = 2, .spawns = {0, 4, 5, 6}, .men = {5, 18}, .busStops = {3, 4, 8}, .patrols = {6}}),
    Level({.index = 3, .spawns = {4, 5, 6, 7}, .men = {0, 14, 15}, .busStops = {1, 3, 7}, .patrols = {4, 6}}),
    Level({.index = 4, .spawns = {4, 5, 6, 7}, .men = {4, 5, 18}, .houses = {13, 7}, .patrols = {0, 6}}),
    Level({.index = 5,
           .spawns = {0, 1, 2, 3},
           .men = {4, 5},
           .busStops = {3, 9, 12},
           .houses = {0, 9, 16},
           .patrols = {0, 7}}),
    Level({.index = 6,
           .spawns = {1, 2, 3, 7},
           .men = {4, 5, 18, 19},
           .busStops = {12, 13, 10},
           .patrols = {0, 1, 6}}),
    Level({.index = 7,
           .spawns = {0, 3, 4, 5},
           .men = {8, 18, 19},
           .busStops = {0, 8},
           .movingBuses = {3},
           .houses = {1, 3, 10, 14},
           .patrols = {1, 2, 7}}),
    Level({.index = 8,
           .spawns = {4, 5, 6, 7},
           .men = {4, 5, 14, 18, 19},
           .busStops = {1, 5, 10, 11},
           .movingBuses = {1, 6},
           .houses = {2, 8, 15},
           .patrols = {0, 1, 2, 6, 7}}),
    Level({.index = 9,
           .spawns = {0, 1, 2, 3},
           .men = {8, 9, 15, 2},
           .busStops = {10},
           .movingBuses = {3, 7},
           .houses = {6, 17, 11},
           .patrols = {0, 1, 2, 4, 6, 7}}),
};

// Village: sheep in the paddock's pens, cows in the pasture's, rabbits in the fields, villagers on
// the verges; captors P0 to P2 ring the paddocks, P3 to P6 walk the ring lane's verges, P7 rings
// the pond, P8 and P9 walk through the sheep paddock and the pasture.
const std::array<LevelLayout, state::kLevelsPerMap> kVillageLevels = {
    Level({.index = 0,
           .spawns = {4, 5, 6, 7},
           .sheep = {0, 1, 2, 3, 4},
           .rabbits = {0, 2, 4, 6, 8},
           .cows = {0, 1, 2, 3},
           .patrols = {5}}),
    Level({.index = 1,
           .spawns = {0, 1, 2, 3},
           .men = {0, 1},
           .sheep = {1, 2, 3, 4, 5},
           .cows = {0, 1, 2, 3, 4},
           .patrols = {3}}),
    Level({.index = 2,
           .spawns = {0, 1, 2, 3},
           .men = {4},
           .sheep = {0, 2, 3, 5},
           .rabbits = {1, 3, 4, 5, 7},
           .patrols = {6}}),
    Level({.index = 3,
           .spawns = {0, 1, 2, 3},
           .men = {5},
           .rabbits = {0, 2, 6, 8},
           .cows = {1, 2, 4, 5},
           .patrols = {3, 4}}),
    Level({.index = 4,
           .spawns = {8, 9, 10, 8},
           .men = {6},
           .sheep = {0, 3, 5, 1},
           .cows = {0, 3, 5},
           .patrols = {0, 5}}),
    Level({.index = 5,
           .spawns = {0, 1, 2, 3},
           .men = {7},
           .sheep = {0, 4, 5},
           .rabbits = {1, 5, 7},
           .cows = {1, 4, 5},
           .patrols = {1, 2}}),
    Level({.index = 6,
           .spawns = {8, 8, 8, 8},
           .men = {8},
           .rabbits = {0, 2, 6, 8},
           .cows = {0, 2, 5},
           .patrols = {1, 2, 7}}),
    Level({.index = 7,
           .spawns = {0, 1, 10, 3},
           .men = {9},
           .sheep = {1, 2, 4, 5},
           .rabbits = {2, 3, 5, 7},
           .cows = {0, 2, 4},
           .patrols = {0, 1, 6}}),
    Level({.index = 8,
           .spawns = {8, 5, 6, 7},
           .men = {2},
           .sheep = {0, 3, 5},
           .rabbits = {0, 1, 4, 6, 8},
           .cows = {0, 1, 3, 5},
           .patrols = {8, 9, 2, 6, 7}}),
    Level({.index = 9,
           .spawns = {8, 9, 10, 8},
           .men = {3, 6},
           .sheep = {1, 2, 4},
           .rabbits = {2, 3, 6, 7},
           .cows = {2, 3, 4},
           .patrols = {8, 9, 2, 3, 5, 7}}),
};

}  // namespace

const MapLayout& Layout(state::Map map) {
  static const MapLayout city{CityScenery(), CityPlaces(), kCityLevels};
  static const MapLayout village{VillageScenery(), VillagePlaces(), kVillageLevels};
  return map == state::Map::City ? city : village;
}

}  // namespace scenes::gameplay_scene
