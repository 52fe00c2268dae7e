// The kind-and-map objects with their ten level objects, and the content of the levels the stored
// choices will open: captors, counted buses and houses, prey.
#include <string>

#include "gameplay/game_controller.h"
#include "scenes/gameplay/detail.h"
#include "scenes/models/models.h"
#include "state/services.h"

namespace scenes::gameplay_scene {
namespace {

using gameplay::Target;

void BuildCaptors(Site& site, engine::Object& level, const Places& places, const LevelLayout& layout) {
  if (layout.captors.empty()) return;
  engine::Object& captors = site.world.CreateObject("Captors", &level);
  for (const CaptorPick& pick : layout.captors) {
    // The pick says how the captor behaves, the patrol where: its truck and route. The index is
    // not checked, so a level table may name only patrols its map lists.
    const Patrol& patrol = places.patrols[static_cast<std::size_t>(pick.patrol)];
    kit::BuildCaptor(site.world, captors, patrol.truck, patrol.route,
                     {pick.speed, pick.sight, pick.chase, pick.leash});
  }
}

void BuildCountedProps(Site& site, engine::Object& level, state::Map map, const Places& places,
                       const LevelLayout& layout) {
  engine::World& world = site.world;
  engine::Object& props = world.CreateObject("Props", &level);
  for (int stop : layout.busStops) {
    const Spot& spot = places.busStops[static_cast<std::size_t>(stop)];
    engine::Object& bus = models::BuildBus(world, stop, &props);
    kit::AddCountedBreak(world, site.sounds, bus, kBusCode);
    kit::Place(bus, spot);
  }
  for (int corner : layout.movingBuses) {
    engine::Object& bus = models::BuildBus(world, corner + 1, &props);
    kit::AddCountedBreak(world, site.sounds, bus, kBusCode);
    // Uses the route BuildTraffic saved for this map, so BuildMap has to run first; with an empty
    // route DriveRoute would leave the bus unplaced. The speed is that of the first traffic entry
    // because the saved route is that entry's.
    DriveRoute(bus, site.trafficRoute[MapSlot(map)], corner, Layout(map).scenery.traffic.front().speed);
  }
  for (int lot : layout.houses) {
    const Spot& spot = places.houseLots[static_cast<std::size_t>(lot)];
    engine::Object& house = models::BuildHouse(world, spot.variant, &props);
    kit::AddCountedBreak(world, site.sounds, house, kBuildingCode);
    kit::Place(house, spot);
    // Houses join the same obstacle list as the map's own buildings; buses do not.
    site.obstacles.emplace_back(house.GetComponent<engine::BoxCollider>());
  }
}

void BuildPrey(Site& site, engine::Object& level, const Places& places, const LevelLayout& layout) {
  engine::World& world = site.world;
  engine::Object& herd = world.CreateObject("Prey", &level);
  engine::Object& routes = world.CreateObject("PreyRoutes", &herd);
  for (const PreyPick& pick : layout.prey) {
    // Walks are listed by kind first. The City has none for sheep, rabbits or cows, so its levels
    // may pick only the kind that has some.
    const Loop& walk = places.walks[gameplay::Index(pick.kind)][static_cast<std::size_t>(pick.walk)];
    kit::BuildPrey(world, site.sounds, kit::PreyFor(pick.kind), pick.variant, herd, routes, walk, site.carry);
  }
}

void FillLevel(Site& site, engine::Object& level, state::Map map, std::size_t index) {
  const MapLayout& layout = Layout(map);
  // The animal kind plays no part here: the same map and index give every kind the same level
  // content.
  const LevelLayout& table = layout.levels[index];
  // Prey last: the walker that starts last is then a prey's (detail.h).
  BuildCaptors(site, level, layout.places, table);
  BuildCountedProps(site, level, map, layout.places, table);
  BuildPrey(site, level, layout.places, table);
}

bool Planned(const std::vector<PlannedLevel>& planned, state::AnimalKind kind, state::Map map,
             std::size_t level) {
  for (const PlannedLevel& each : planned) {
    if (each.kind == kind && each.map == map && each.level == level) return true;
  }
  return false;
}

}  // namespace

std::vector<PlannedLevel> PlannedLevels(const engine::prefs::PreferenceStore& prefs) {
  std::vector<PlannedLevel> planned;
  for (state::AnimalKind kind : state::kAllKinds) {
    // A kind needs a flag of 1, a chosen map and a stored level to be planned; one that lacks any
    // of them adds nothing, so there is at most one entry per kind.
    if (state::SelectionFlag(kind) != 1) continue;
    const std::optional<state::Map> map = state::ChosenMap(prefs, kind);
    if (!map) continue;
    const std::optional<std::size_t> level =
        state::StoredIndex(prefs, state::LevelKey(kind, *map), state::kLevelsPerMap);
    if (level) planned.push_back({kind, *map, *level});
  }
  return planned;
}

void BuildLevels(Site& site) {
  if (!site.controller) return;
  engine::World& world = site.world;
  const auto* prefs = state::StoreOf(world);
  const std::vector<PlannedLevel> planned = PlannedLevels(*prefs);
  for (state::AnimalKind kind : state::kAllKinds) {
    for (state::Map map : state::kAllMaps) {
      // The slots are pointers to members, which lets one loop fill the controller's separate
      // fields for each kind and map.
      const GameController::MapSlots& slots = GameController::Slots(kind, map);
      const std::string name =
          std::string(map == state::Map::City ? "City" : "Village") + std::string(state::Info(kind).name);
      engine::Object& holder = world.CreateObject(name);
      for (std::size_t index = 0; index < state::kLevelsPerMap; ++index) {
        engine::Object& level = world.CreateObject("Level" + std::to_string(index + 1), &holder);
        // Levels that are not planned are still created, empty, so that the position in the
        // controller's list is the level's index.
        if (Planned(planned, kind, map, index)) FillLevel(site, level, map, index);
        level.SetActive(false);
        (site.controller->*slots.levels).emplace_back(level);
      }
      // Level and holder are each switched off, so whoever opens a level has to activate both.
      holder.SetActive(false);
      site.controller->*slots.kindAndMap = engine::Ref<engine::Object>(holder);
    }
  }
}

}  // namespace scenes::gameplay_scene
