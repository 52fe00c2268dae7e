// scenes/sandbox/detail/build: the pieces of the sandbox build and what they share. Internal.
//
// Root order is hierarchy order, which is the order behaviours start in: the level controller
// first (its set-up zeroes the counters the sandbox targets then fill), the city, the captor
// (so a prey's walker, starting later, is the shared walker the prey pace), the prey, the player,
// the camera, the heads-up display.
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "scenes/sandbox/sandbox.h"

class GameController;

namespace scenes::sandbox {

struct Sounds {
  engine::AudioClip crunch;  // prey caught
  engine::AudioClip smash;   // a prop or building breaks
};

// A place on the ground: position and a turn about +Y in degrees (0 faces +Z, 90 faces +X).
struct Spot {
  float x = 0;
  float z = 0;
  float yaw = 0;
  int variant = 0;
  glm::vec3 Position() const { return {x, 0, z}; }
};

// The counts the sandbox asks for, in the level controller's counter order (male, sheep, rabbit,
// cow, bus, building): what its prey and counted props hold.
using Targets = std::array<int, 6>;

// Shared while one sandbox is built.
struct Site {
  engine::World& world;
  const SandboxOptions& options;
  Sounds sounds;
  GameController* controller = nullptr;  // null without a preference store
  engine::Object* player = nullptr;
  engine::Object* wreck = nullptr;  // the rubble template, inactive
  Targets targets{};
  std::vector<engine::Ref<engine::BoxCollider>> obstacles;  // what the camera must not enter
};

void BuildLevelController(Site& site);  // level.cpp
void BuildTargets(Site& site);          // level.cpp: after everything that counts
void BuildCity(Site& site);             // city.cpp
void BuildStreetProps(Site& site);      // street_props.cpp
void BuildCaptor(Site& site);           // actors.cpp
void BuildPrey(Site& site);             // actors.cpp
void BuildPlayer(Site& site);           // player.cpp
void BuildCamera(Site& site);           // player.cpp
void BuildHud(Site& site);              // hud.cpp
// "MainMenu" and "GameOver" stand-ins that lead back into the sandbox (stand_in_screens.cpp).
void RegisterStandInScreens(engine::World& world);

// Helpers shared by the pieces (props.cpp).
void Place(engine::Object& object, const Spot& spot);
// A trigger volume tagged "NextPoint" at `spot`.
engine::Object& AddWaypoint(Site& site, engine::Object& parent, const Spot& spot);
// Puts `effect` under `owner` at `height`, hidden; once shown it hides itself after `seconds`.
engine::Object& AddEffect(engine::Object& effect, engine::Object& owner, float height, float seconds);
// A solid box collider around the model's meshes; call it before the model is placed.
void AddBoxCollider(engine::Object& model);
// What the breakable props do when the player animal hits them.
void AddShakeBreak(Site& site, engine::Object& building);          // Breakhouse
void AddCountedBreak(Site& site, engine::Object& prop, int code);  // ObjectBreak
void AddWreckBreak(Site& site, engine::Object& prop);              // ObjectBreak2

}  // namespace scenes::sandbox
