// Prey and captors.
#include "scenes/kit/actors.h"

#include <algorithm>
#include <cassert>

#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "gameplay/animal_attack.h"
#include "gameplay/animal_attck_main.h"
#include "gameplay/layers.h"
#include "gameplay/waypoin_controller.h"
#include "scenes/captor_sight.h"
#include "scenes/effect_motion.h"
#include "scenes/feel/feedback.h"
#include "scenes/models/models.h"

namespace scenes::kit {
namespace {

using gameplay::Target;

// The values are builder, target, AnimalAttack::ID, score and walking speed: a man has code 2,
// pays 10 and walks at 1.2.
constexpr PreyKind kMan{&models::BuildMan, Target::Male, 2, 10, 1.2f};
constexpr PreyKind kCow{&models::BuildCow, Target::Cow, 3, 15, 0.8f};
constexpr PreyKind kSheep{&models::BuildSheep, Target::Sheep, 4, 10, 1.0f};
constexpr PreyKind kRabbit{&models::BuildRabbit, Target::Rabbit, 5, 5, 1.4f};

// The order must match the kind order of CarryPoints, because AddCatch pairs the two by index.
// Swapping two entries would give one kind of player the other's carry points.
constexpr std::array<AnimalAttack::ObjectList AnimalAttack::*, 4> kCarryLists = {
    &AnimalAttack::DinoPickupObj, &AnimalAttack::BearPickupObject, &AnimalAttack::GorillaPickupObject,
    &AnimalAttack::TigerPickupobject};

// A kinematic body with a trigger capsule around the model: the catch and the waypoints both
// arrive through it.
void AddPreyBody(engine::Object& prey) {
  const models::Bounds bounds = models::MeshBounds(prey);
  const glm::vec3 size = bounds.Size();
  // The radius is 0.4 of the longer horizontal side, but at least 0.2, so a tiny model can still
  // be touched.
  const float radius = std::max(0.2f, 0.4f * std::max(size.x, size.z));
  // The height is never less than two radii, and the centre is raised so that the capsule starts
  // 0.05 above the origin. A model 0.4 wide, 1 long and 0.6 high gets radius 0.4, height 0.8 and
  // centre 0.45, reaching from 0.05 to 0.85.
  auto& capsule = prey.AddComponent<engine::CapsuleCollider>(
      radius, std::max(size.y, 2 * radius), glm::vec3(0, 0.05f + std::max(size.y / 2, radius), 0));
  capsule.SetTrigger(true);
  gameplay::PutOnPreyLayer(capsule);
  prey.AddComponent<engine::Rigidbody>().SetKinematic(true);
}

void AddCatch(engine::World& world, const Sounds& sounds, engine::Object& prey, const PreyKind& kind,
              const CarryPoints& carry) {
  // Measured before the popup and the burst are attached, so the height is that of the prey alone.
  // It places the popup 0.8 above the top and the burst at half height.
  const float height = models::MeshBounds(prey).Size().y;
  Vary(prey.AddComponent<engine::AudioSource>());
  auto& attack = prey.AddComponent<AnimalAttack>();
  attack.clip = sounds.crunch;
  attack.Score = kind.score;
  attack.ID = kind.code;
  engine::Object& popup = models::BuildScorePopup(world);
  popup.SetParent(&prey, false);
  popup.SetLocalPosition({0, height + 0.8f, 0});
  auto& bob = popup.AddComponent<EffectMotion>();
  bob.startScale = 0.2f;
  bob.endScale = 1.0f;
  bob.rise = 0.6f;
  bob.spin = 180;
  popup.SetActive(false);
  attack.CounterEffect = engine::Ref<engine::Object>(popup);
  engine::Object& burst = models::BuildBurst(world, 1);
  attack.Particle = engine::Ref<engine::Object>(AddEffect(burst, prey, height / 2, 1.2f));
  auto& crunch = burst.AddComponent<feel::FeedbackCue>();
  crunch.kind = feel::CueKind::Bite;
  // The same score as attack.Score, so the feedback and the catch agree on the points.
  crunch.points = kind.score;
  crunch.TakeLookOf(prey);
  // Both arrays have four entries in kind order. Each assignment copies a whole list, one carry
  // point per variant.
  for (std::size_t each = 0; each < kCarryLists.size(); ++each) attack.*kCarryLists[each] = carry[each];
}

}  // namespace

// The reference is to a constant of this file, so a caller may keep it.
const PreyKind& PreyFor(Target target) {
  switch (target) {
    case Target::Male:
      return kMan;
    case Target::Sheep:
      return kSheep;
    case Target::Rabbit:
      return kRabbit;
    case Target::Cow:
      return kCow;
    default:
      // Where asserts are compiled out, a bus or building falls through to the man.
      assert(false && "PreyFor: buses and buildings are props, not prey");
      return kMan;
  }
}

CarryPoints CarryPointsOf(engine::Object& carry) {
  CarryPoints points;
  for (auto& list : points) list.assign(models::kPlayerVariants, engine::Ref<engine::Object>(carry));
  return points;
}

engine::Object& BuildPrey(engine::World& world, const Sounds& sounds, const PreyKind& kind, int variant,
                          engine::Object& parent, engine::Object& routes, std::span<const Spot> corners,
                          const CarryPoints& carry) {
  engine::Object& prey = kind.build(world, variant, &parent);
  // The body comes right after the model because its capsule is sized from the mesh.
  AddPreyBody(prey);
  models::AddPreyAnimation(prey);
  AddWalker(world, prey, routes, corners, kind.speed);
  AddCatch(world, sounds, prey, kind, carry);
  return prey;
}

engine::Object& BuildCaptor(engine::World& world, engine::Object& parent, const Spot& truckSpot,
                            std::span<const Spot> route, const CaptorPace& pace) {
  engine::Object& truck = models::BuildCageTruck(world, truckSpot.variant, &parent);
  Place(truck, truckSpot);
  engine::Object& path = world.CreateObject("CaptorRoute", &parent);
  engine::Object& ranger = models::BuildRanger(world, 0, &parent);
  models::AddCaptorAnimation(ranger);
  // The box is centred at half its height, so it stands on the ranger's origin: 0 to 3 in height,
  // and 2 to either side in x and z.
  ranger.AddComponent<engine::BoxCollider>(kNetSize, glm::vec3(0, kNetSize.y / 2, 0)).SetTrigger(true);
  // The walker gets only the patrol pace. The chase pace goes to CaptorSight below.
  AddWalker(world, ranger, path, route, pace.patrol);
  auto& captor = ranger.AddComponent<AnimalAttck_Main>();
  // The carry point is looked up in this ranger's own truck, so the truck has to be built first.
  captor.PickupObj = engine::Ref<engine::Object>(FindCarryPoint(truck));
  auto& eyes = ranger.AddComponent<CaptorSight>();
  eyes.sight = pace.sight;
  eyes.chaseSpeed = pace.chase;
  eyes.leash = pace.leash;
  return ranger;
}

}  // namespace scenes::kit
