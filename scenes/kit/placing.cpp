/*
 * Positions models, gives them box colliders and waypoint routes, and searches a hierarchy for its
 * carry point. AddWalker ties the route together: it makes one AddWaypoint trigger per corner,
 * lists them in the controller in the given order, and then sets the walker at the start.
 */
#include "scenes/kit/placing.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/physics.h"
#include "gameplay/waypoin_controller.h"
#include "scenes/models/models.h"

namespace scenes::kit {

void Place(engine::Object& object, const Spot& spot) {
  object.SetPosition(spot.Position());
  object.SetRotation(glm::angleAxis(glm::radians(spot.yaw), glm::vec3(0, 1, 0)));
}

void AddBoxCollider(engine::Object& model) {
  const models::Bounds bounds = models::MeshBounds(model);
  // Only the position is taken out of the centre, not the rotation, so the offset fits a model
  // that is not yet turned. A centre of (5, 2, 3) on a model at (5, 0, 3) gives (0, 2, 0).
  model.AddComponent<engine::BoxCollider>(bounds.Size(), bounds.Centre() - model.Position());
}

engine::Object& AddWaypoint(engine::World& world, engine::Object& parent, const Spot& spot) {
  engine::Object& point = world.CreateObject("Waypoint", &parent);
  point.SetTag("NextPoint");
  point.SetPosition(spot.Position());
  // Raising the centre by half the height of 2 makes the volume span y 0 to 2 instead of sinking
  // half of it into the ground.
  point.AddComponent<engine::BoxCollider>(kWaypointSize, glm::vec3(0, kWaypointSize.y / 2, 0))
      .SetTrigger(true);
  return point;
}

WaypoinController& AddWalker(engine::World& world, engine::Object& walker, engine::Object& route,
                             std::span<const Spot> corners, float speed) {
  auto& controller = walker.AddComponent<WaypoinController>();
  for (const Spot& corner : corners) controller.waypoints.emplace_back(AddWaypoint(world, route, corner));
  controller.movementSpeed = speed;
  // Without corners the walker stays where it is; a single corner places it but leaves its facing
  // alone.
  if (corners.empty()) return controller;
  walker.SetPosition(corners.front().Position());
  if (corners.size() > 1) walker.LookAt(corners[1].Position());
  return controller;
}

engine::Object* FindCarryPoint(engine::Object& object) {
  if (object.Name() == models::kCarryPoint) return &object;
  // Depth first: a child's whole subtree is searched before the next sibling, and the first match
  // ends the search.
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    if (engine::Object* found = FindCarryPoint(*object.Child(i))) return found;
  }
  return nullptr;
}

}  // namespace scenes::kit
