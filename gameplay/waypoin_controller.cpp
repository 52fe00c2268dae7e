/*
 * Steers the object at one target per frame and switches targets on trigger contact. Start and
 * OnTriggerEnter choose the target through TargetWaypoint; Update only follows it, so reaching a
 * waypoint's position changes nothing until a tagged trigger is entered.
 */
#include "gameplay/waypoin_controller.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"

void WaypoinController::Start() {
  Instance = engine::Ref<WaypoinController>(this);
  lastIndex = static_cast<int>(waypoints.size()) - 1;
  TargetWaypoint();
}

void WaypoinController::TargetWaypoint() {
  // With 3 waypoints lastIndex is 2, so an index of 3 wraps to 0.
  if (CurrentIndex > lastIndex) CurrentIndex = 0;
  // An empty path has no entry 0: the walker gets no target and stands still.
  const bool inRange = CurrentIndex >= 0 && CurrentIndex < static_cast<int>(waypoints.size());
  targetWaypoint =
      inRange ? waypoints[static_cast<std::size_t>(CurrentIndex)] : engine::Ref<engine::Object>();
}

void WaypoinController::Update() {
  const engine::Object* target = targetWaypoint.Get();
  if (!target) {
    if (!warnedNoTarget) {
      warnedNoTarget = true;
      engine::log::Warning("GAMEPLAY", "waypoint walker '", GetObject().Path(), "' has no waypoint ",
                           CurrentIndex, " of ", waypoints.size(), "; it stands still");
    }
    return;
  }
  engine::Object& object = GetObject();
  // The turn comes first because the move follows the object's own z axis: speed 2 over 0.02 s
  // gives 0.04 units.
  object.LookAt(target->Position());
  const float distance = movementSpeed * GetWorld().GetTime().scaledDeltaTime;
  if (distance != 0) object.Translate({0, 0, distance});
}

void WaypoinController::OnTriggerEnter(engine::Collider& other) {
  if (!other.GetObject().CompareTag("NextPoint")) return;
  ++CurrentIndex;
  TargetWaypoint();
}
