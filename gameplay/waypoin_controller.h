// gameplay/waypoin_controller: walks its object along a closed path of waypoints, looping.
//
// Every frame the object turns its forward axis at the target waypoint (a full look-at, world up
// kept) and moves along it by movementSpeed * scaled dt; its position is set directly, so it stops
// at time scale 0 and while disabled. Entering any trigger volume tagged "NextPoint" advances to
// the next waypoint (whichever waypoint that volume belongs to); after the last it heads for the
// first again.
//
// Lifetimes: waypoints and movementSpeed are per scene (prey overwrite movementSpeed of the shared
// Instance every frame); Instance is the walker that started last (never cleared; empty once gone).
// A path with no waypoints, or a target whose object is gone, leaves the walker standing (one
// warning per walker), never reads past the list.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

class WaypoinController : public engine::Behaviour {
 public:
  static inline engine::Ref<WaypoinController> Instance;

  // ---- Fields, in declaration order
  std::vector<engine::Ref<engine::Object>> waypoints;  // set in the scene, in walking order
  float movementSpeed = 1;                             // distance units per second

  // Targets waypoints[CurrentIndex], wrapping CurrentIndex to 0 first once it is past lastIndex.
  void TargetWaypoint();

  // Read-only views of the private walk state, for tests and debugging overlays.
  int GetCurrentIndex() const { return CurrentIndex; }
  const engine::Ref<engine::Object>& GetTargetWaypoint() const { return targetWaypoint; }

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Ref<engine::Object> targetWaypoint;
  int CurrentIndex = 0;
  int lastIndex = -1;  // number of waypoints minus 1, set at Start
  bool warnedNoTarget = false;
};
