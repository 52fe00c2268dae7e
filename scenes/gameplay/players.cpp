// The player variants of the four kinds and the spawn points of every kind, map and level.
#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "gameplay/game_controller.h"
#include "scenes/gameplay/detail.h"
#include "scenes/models/models.h"

namespace scenes::gameplay_scene {

// Builds every variant of every kind under one root, and records carry points and body heights in
// the site even when there is no controller to list the animals.
void BuildPlayers(Site& site) {
  engine::World& world = site.world;
  engine::Object& players = world.CreateObject("Players");
  for (state::AnimalKind kind : state::kAllKinds) {
    auto& carry = site.carry[state::Index(kind)];
    // One height serves all variants of a kind.
    site.animalHeights[state::Index(kind)] = models::PlayerBodySize(kind).height;
    for (int variant = 0; variant < models::kPlayerVariants; ++variant) {
      engine::Object& animal = kit::BuildPlayer(world, kind, variant, &players);
      kit::AddFootsteps(animal, kind, site.sounds);
      carry.emplace_back(kit::FindCarryPoint(animal));
      animal.SetActive(false);
      // Variants are added in ascending order, so an animal's place in this list is its variant
      // number, as it is in `carry`.
      if (site.controller) (site.controller->*GameController::Slots(kind).players).emplace_back(animal);
    }
  }
}

void BuildSpawns(Site& site) {
  // The points are only reachable through the controller's lists, so without one none are made.
  if (!site.controller) return;
  engine::World& world = site.world;
  engine::Object& spawns = world.CreateObject("Spawns");
  for (state::AnimalKind kind : state::kAllKinds) {
    for (state::Map map : state::kAllMaps) {
      const MapLayout& layout = Layout(map);
      auto& list = site.controller->*GameController::Slots(kind, map).spawns;
      // Levels are walked in table order, so a point's place in the list is its level index.
      for (const LevelLayout& level : layout.levels) {
        const Spot& spot = layout.places.spawns[static_cast<std::size_t>(level.spawns[state::Index(kind)])];
        // Each kind and level gets its own point even where spots coincide: the Village's {8, 8,
        // 8, 8} level makes four points on spot 8.
        engine::Object& point = world.CreateObject("Spawn", &spawns);
        kit::Place(point, spot);
        list.emplace_back(point);
      }
    }
  }
}

}  // namespace scenes::gameplay_scene
