// scenes/sandbox/detail/build: the pieces of the sandbox build and what they share. Internal.
//
// Root order is hierarchy order, which is the order behaviours start in: the level controller
// first (its set-up zeroes the counters the sandbox targets then fill), the city, the captor
// (so a prey's walker, starting later, is the shared walker the prey pace), the player, the prey,
// the camera, the heads-up display.
#pragma once

#include <array>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "scenes/kit/kit.h"
#include "scenes/sandbox/sandbox.h"

class GameController;

namespace scenes::sandbox {

using kit::Spot;

// The counts the sandbox asks for, in the level controller's counter order (male, sheep, rabbit,
// cow, bus, building): what its prey and counted props hold.
using Targets = std::array<int, 6>;

// Shared while one sandbox is built.
struct Site {
  engine::World& world;
  const SandboxOptions& options;
  kit::Sounds sounds;
  GameController* controller = nullptr;  // null without a preference store
  engine::Object* player = nullptr;
  Targets targets{};
  std::vector<engine::Ref<engine::BoxCollider>> obstacles;  // what the camera must not enter
};

void BuildLevelController(Site& site);  // level.cpp
void BuildTargets(Site& site);          // level.cpp: after everything that counts
void BuildCity(Site& site);             // city.cpp
void BuildStreetProps(Site& site);      // street_props.cpp
void BuildCaptor(Site& site);           // actors.cpp
void BuildPrey(Site& site);             // actors.cpp
void BuildPlayer(Site& site);           // level.cpp
void BuildHud(Site& site);              // level.cpp

}  // namespace scenes::sandbox
