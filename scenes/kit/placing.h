// scenes/kit/placing: where things stand, and the waypoint loops walkers follow.
#pragma once

#include <glm/glm.hpp>
#include <span>

#include "engine/core/world.h"

class WaypoinController;

namespace scenes::kit {

// A place on the ground: position and a turn about +Y in degrees (0 faces +Z, 90 faces +X), and
// the colour variant of what stands there.
struct Spot {
  float x = 0;
  float z = 0;
  float yaw = 0;
  int variant = 0;
  glm::vec3 Position() const { return {x, 0, z}; }
};

void Place(engine::Object& object, const Spot& spot);

// A solid box collider around the model's meshes; call it before the model is placed.
void AddBoxCollider(engine::Object& model);

// The size of a waypoint's trigger volume: a walker counts as arrived once its collider enters it.
inline constexpr glm::vec3 kWaypointSize{1.6f, 2, 1.6f};

// A trigger volume tagged "NextPoint" at `spot`, a child of `parent`.
engine::Object& AddWaypoint(engine::World& world, engine::Object& parent, const Spot& spot);

// A WaypoinController on `walker` walking the closed loop `corners` (in order, back to the first)
// at `speed`, with the corners' waypoints made under `route`. The walker starts on the first
// corner facing the second: that corner's contact, which reaches the walker after its Start,
// sends it on.
WaypoinController& AddWalker(engine::World& world, engine::Object& walker, engine::Object& route,
                             std::span<const Spot> corners, float speed);

// The first object named models::kCarryPoint at or below `object`, or nullptr.
engine::Object* FindCarryPoint(engine::Object& object);

}  // namespace scenes::kit
