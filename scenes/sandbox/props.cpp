// Helpers the sandbox pieces share: placing, waypoints, effects and the breakable props.
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/physics.h"
#include "gameplay/auto_false.h"
#include "gameplay/breakhouse.h"
#include "gameplay/object_break.h"
#include "scenes/effect_motion.h"
#include "scenes/models/models.h"
#include "scenes/sandbox/detail/build.h"

namespace scenes::sandbox {
namespace {

// Each frame of contact past 0.2 s knocks again (200 N s upward): heavy enough that a few knocks
// make a hop rather than a launch.
constexpr float kBuildingMass = 300;
constexpr float kEffectSeconds = 1.5f;

}  // namespace

// The spot's yaw is in degrees about +Y, so 90 turns a model's +Z to face +X. Both values are set
// outright, so whatever position and rotation the object had before are lost.
void Place(engine::Object& object, const Spot& spot) {
  object.SetPosition(spot.Position());
  object.SetRotation(glm::angleAxis(glm::radians(spot.yaw), glm::vec3(0, 1, 0)));
}

// The box is 2 high with its centre 1 above the point, so it stands on the spot instead of sinking
// half into the ground. It is a trigger, so it reports contact without blocking anyone. The spot's
// yaw is not used.
engine::Object& AddWaypoint(Site& site, engine::Object& parent, const Spot& spot) {
  engine::Object& point = site.world.CreateObject("Waypoint", &parent);
  point.SetTag("NextPoint");
  point.SetPosition(spot.Position());
  point.AddComponent<engine::BoxCollider>(glm::vec3(1.6f, 2, 1.6f), glm::vec3(0, 1, 0)).SetTrigger(true);
  return point;
}

// Makes `effect` a child of `owner`, raised by `height`, and returns it inactive, with its motion
// and its delay already in place for the moment it is shown.
engine::Object& AddEffect(engine::Object& effect, engine::Object& owner, float height, float seconds) {
  effect.SetParent(&owner, false);
  effect.SetLocalPosition({0, height, 0});
  effect.AddComponent<EffectMotion>();
  effect.AddComponent<AutoFalse>().DelayTimer = seconds;
  effect.SetActive(false);
  return effect;
}

// Subtracting the position turns the centre into an offset from the model's origin: a model at x =
// 10 with its centre at (10, 3, 0) gets (0, 3, 0). Rotation is not undone, so add the collider
// before Place turns the model.
void AddBoxCollider(engine::Object& model) {
  const models::Bounds bounds = models::MeshBounds(model);
  model.AddComponent<engine::BoxCollider>(bounds.Size(), bounds.Centre() - model.Position());
}

// The height is read before the dust becomes a child, so the burst cannot count towards it. A
// building 20 high gets its dust at 6.
void AddShakeBreak(Site& site, engine::Object& building) {
  const float height = models::MeshBounds(building).Size().y;
  AddBoxCollider(building);
  auto& body = building.AddComponent<engine::Rigidbody>();
  // While kinematic, the building stands firm against gravity and forces; the mass matters once it
  // is released.
  body.SetKinematic(true);
  body.SetMass(kBuildingMass);
  models::AddBuildingAnimation(building);
  building.AddComponent<engine::AudioSource>();
  auto& breaks = building.AddComponent<Breakhouse>();
  breaks.clip = site.sounds.smash;
  engine::Object& dust = models::BuildBurst(site.world, 2);
  dust.SetLocalScale(glm::vec3(4));
  breaks.RewardParti = engine::Ref<engine::Object>(AddEffect(dust, building, height * 0.3f, kEffectSeconds));
}

// `code` ends up in myID, which tells ObjectBreak which target this prop counts towards. The burst
// sits at 0.4 of the height, so at 1.2 on a prop 3 high.
void AddCountedBreak(Site& site, engine::Object& prop, int code) {
  const float height = models::MeshBounds(prop).Size().y;
  AddBoxCollider(prop);
  auto& breaks = prop.AddComponent<ObjectBreak>();
  breaks.Clip = site.sounds.smash;
  breaks.myID = code;
  engine::Object& burst = models::BuildBurst(site.world, 0);
  burst.SetLocalScale(glm::vec3(2));
  breaks.rewardparticle = engine::Ref<engine::Object>(AddEffect(burst, prop, height * 0.4f, kEffectSeconds));
}

void AddWreckBreak(Site& site, engine::Object& prop) {
  AddBoxCollider(prop);
  prop.AddComponent<ObjectBreak2>().Clip = site.sounds.smash;
}

}  // namespace scenes::sandbox
