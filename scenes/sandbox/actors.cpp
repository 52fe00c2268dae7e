// The walkers of the sandbox: prey of the four kinds on waypoint loops, and the ranger who
// patrols beside the parked cage truck.
#include <algorithm>
#include <span>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/physics/physics.h"
#include "gameplay/animal_attack.h"
#include "gameplay/animal_attck_main.h"
#include "gameplay/level_targets.h"
#include "gameplay/waypoin_controller.h"
#include "scenes/effect_motion.h"
#include "scenes/models/models.h"
#include "scenes/sandbox/detail/build.h"

namespace scenes::sandbox {
namespace {

using gameplay::Target;
using Corners = std::array<Spot, 4>;
using Builder = engine::Object& (*)(engine::World&, int, engine::Object*);

// One kind of prey: how it is built, what it pays, which target it counts and how fast it walks.
struct PreyKind {
  Builder build;
  Target target;
  int code;  // AnimalAttack::ID
  int score;
  float speed;  // its own walker's pace; the shared walker's is set by the prey themselves
};
constexpr PreyKind kMan{&models::BuildMan, Target::Male, 2, 10, 1.2f};
constexpr PreyKind kCow{&models::BuildCow, Target::Cow, 3, 15, 0.8f};
constexpr PreyKind kSheep{&models::BuildSheep, Target::Sheep, 4, 10, 1.0f};
constexpr PreyKind kRabbit{&models::BuildRabbit, Target::Rabbit, 5, 5, 1.4f};

struct PreyLoop {
  const PreyKind* kind;
  int variant;
  Corners corners;  // walked in this order, from the first
};
// Men walk the pavements (between the kerb and the lamp posts), the rest the park and paddock.
const PreyLoop kPrey[] = {
    {&kMan, 0, {{{5.8f, -62}, {5.8f, -30}, {7.9f, -30}, {7.9f, -62}}}},
    {&kMan, 1, {{{-5.8f, -15}, {-5.8f, 15}, {-7.9f, 15}, {-7.9f, -15}}}},
    {&kMan, 2, {{{5.8f, 34}, {5.8f, 60}, {7.9f, 60}, {7.9f, 34}}}},
    {&kMan, 3, {{{-40, 30.8f}, {-12, 30.8f}, {-12, 32.9f}, {-40, 32.9f}}}},
    {&kSheep, 0, {{{20, 82}, {32, 82}, {32, 92}, {20, 92}}}},
    {&kSheep, 1, {{{40, 86}, {52, 86}, {52, 98}, {40, 98}}}},
    {&kRabbit, 0, {{{22, 104}, {30, 104}, {30, 110}, {22, 110}}}},
    {&kRabbit, 1, {{{40, 104}, {48, 104}, {48, 111}, {40, 111}}}},
    {&kCow, 0, {{{66, 70}, {78, 70}, {78, 80}, {66, 80}}}},
};

constexpr std::array<AnimalAttack::ObjectList AnimalAttack::*, 4> kCarryLists = {
    &AnimalAttack::DinoPickupObj, &AnimalAttack::BearPickupObject, &AnimalAttack::GorillaPickupObject,
    &AnimalAttack::TigerPickupobject};

engine::Object* FindCarryPoint(engine::Object& object) {
  if (object.Name() == models::kCarryPoint) return &object;
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    if (engine::Object* found = FindCarryPoint(*object.Child(i))) return found;
  }
  return nullptr;
}

const Corners kRangerRoute{{{40, -70}, {40, -10}, {54, -10}, {54, -70}}};
const Spot kCageTruck{47, -40, 0, 0};
constexpr float kRangerSpeed = 2;
const glm::vec3 kNetSize{4, 3, 4};  // the ranger's reach

WaypoinController& AddWalker(Site& site, engine::Object& walker, engine::Object& route,
                             const Corners& corners, float speed) {
  auto& controller = walker.AddComponent<WaypoinController>();
  for (const Spot& corner : corners) controller.waypoints.emplace_back(AddWaypoint(site, route, corner));
  controller.movementSpeed = speed;
  // It starts on the first corner: that volume's contact sends it on to the second.
  walker.SetPosition(corners[0].Position());
  walker.LookAt(corners[1].Position());
  return controller;
}

// A kinematic body with a trigger capsule around the model: the catch and the waypoints both
// arrive through it.
void AddPreyBody(engine::Object& prey) {
  const models::Bounds bounds = models::MeshBounds(prey);
  const glm::vec3 size = bounds.Size();
  const float radius = std::max(0.2f, 0.4f * std::max(size.x, size.z));
  auto& capsule = prey.AddComponent<engine::CapsuleCollider>(
      radius, std::max(size.y, 2 * radius), glm::vec3(0, 0.05f + std::max(size.y / 2, radius), 0));
  capsule.SetTrigger(true);
  prey.AddComponent<engine::Rigidbody>().SetKinematic(true);
}

void AddCatch(Site& site, engine::Object& prey, const PreyKind& kind) {
  const float height = models::MeshBounds(prey).Size().y;
  prey.AddComponent<engine::AudioSource>();
  auto& attack = prey.AddComponent<AnimalAttack>();
  attack.clip = site.sounds.crunch;
  attack.Score = kind.score;
  attack.ID = kind.code;
  engine::Object& popup = models::BuildScorePopup(site.world);
  popup.SetParent(&prey, false);
  popup.SetLocalPosition({0, height + 0.8f, 0});
  auto& bob = popup.AddComponent<EffectMotion>();
  bob.startScale = 0.2f;
  bob.endScale = 1.0f;
  bob.rise = 0.6f;
  bob.spin = 180;
  popup.SetActive(false);
  attack.CounterEffect = engine::Ref<engine::Object>(popup);
  engine::Object& burst = models::BuildBurst(site.world, 1);
  attack.Particle = engine::Ref<engine::Object>(AddEffect(burst, prey, height / 2, 1.2f));
  // Whichever kind and variant the stored choices name, the catch goes to this player's mouth.
  engine::Object* carry = site.player ? FindCarryPoint(*site.player) : nullptr;
  if (!carry) return;
  for (auto list : kCarryLists)
    (attack.*list).assign(models::kPlayerVariants, engine::Ref<engine::Object>(carry));
}

}  // namespace

void BuildPrey(Site& site) {
  engine::World& world = site.world;
  engine::Object& herd = world.CreateObject("Prey");
  engine::Object& routes = world.CreateObject("PreyRoutes", &herd);
  for (const PreyLoop& loop : kPrey) {
    engine::Object& prey = loop.kind->build(world, loop.variant, &herd);
    AddPreyBody(prey);
    models::AddPreyAnimation(prey);
    AddWalker(site, prey, routes, loop.corners, loop.kind->speed);
    AddCatch(site, prey, *loop.kind);
    ++site.targets[gameplay::Index(loop.kind->target)];
  }
}

void BuildCaptor(Site& site) {
  engine::World& world = site.world;
  engine::Object& patrol = world.CreateObject("Captor");
  engine::Object& truck = models::BuildCageTruck(world, 0, &patrol);
  Place(truck, kCageTruck);
  engine::Object& route = world.CreateObject("CaptorRoute", &patrol);
  engine::Object& ranger = models::BuildRanger(world, 0, &patrol);
  models::AddCaptorAnimation(ranger);
  ranger.AddComponent<engine::BoxCollider>(kNetSize, glm::vec3(0, kNetSize.y / 2, 0)).SetTrigger(true);
  AddWalker(site, ranger, route, kRangerRoute, kRangerSpeed);
  auto& captor = ranger.AddComponent<AnimalAttck_Main>();
  captor.PickupObj = engine::Ref<engine::Object>(FindCarryPoint(truck));
}

}  // namespace scenes::sandbox
