// The player animal and the camera that follows it.
#include "scenes/kit/player.h"

#include <algorithm>
#include <array>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/scene_render.h"
#include "engine/settings/settings.h"
#include "gameplay/animal_controller.h"
#include "scenes/follow_camera.h"
#include "scenes/footsteps.h"
#include "scenes/models/clip_names.h"
#include "scenes/models/models.h"

namespace scenes::kit {
namespace {

constexpr float kFogOpaque = 2.15f;
constexpr float kCapsuleLift = 0.2f;  // clear of the ground slab, so it never touches it
// Camera offsets in animal heights: high and far enough that the animal sits in the lower third
// with the road ahead in view.
constexpr float kCameraBehind = 3.1f;
constexpr float kCameraAbove = 2.5f;
constexpr float kCameraLookAhead = 3.0f;
constexpr float kCameraLookHeight = 0.2f;
// A full turn in 1.5 s at full deflection.
constexpr float kTurnDegreesPerSecond = 240;

void SetMovement(AnimalController& movement) {
  movement.WalkSpeed_Forward = gaits::kWalkSpeed;
  movement.WalkSpeed_Back = gaits::kWalkBackSpeed;
  movement.RunSpeed = gaits::kRunSpeed;
  movement.RotateSpeed = kTurnDegreesPerSecond;
  movement.Idle_Anim = clips::kIdle;
  movement.WalkFroward_Anim = clips::kWalk;
  movement.WalkBack_Anim = clips::kWalkBack;
  movement.Run_Anim = clips::kRun;
  movement.Attack_Anim = clips::kAttack;
}

// The body capsule covers the trunk (not the tail). The mouth is a catching zone low in front of
// the animal, where the small prey walk, whatever the height of the animal's head.
void AddColliders(engine::World& world, engine::Object& animal, state::AnimalKind kind) {
  const models::BodySize size = models::PlayerBodySize(kind);
  const float height = size.height - kCapsuleLift;
  const float radius = std::clamp(0.45f * size.width, 1.4f, 2.6f);
  animal.AddComponent<engine::CapsuleCollider>(radius, std::max(height, 2 * radius),
                                               glm::vec3(0, kCapsuleLift + height / 2, 0.5f));
  engine::Object& mouth = world.CreateObject("Mouth", &animal);
  mouth.SetTag("Player");
  mouth.SetLocalPosition({0, kMouthRadius * 0.6f, radius + kMouthRadius * 0.8f});
  mouth.AddComponent<engine::SphereCollider>(kMouthRadius).SetTrigger(true);
}

struct Tread {
  StepSize size;
  float stride;
};
// By kind, in kind order.
constexpr std::array<Tread, 4> kTreads = {
    {{StepSize::Large, 4.5f}, {StepSize::Medium, 3.5f}, {StepSize::Large, 4}, {StepSize::Small, 2.8f}}};

}  // namespace

void AddFootsteps(engine::Object& animal, state::AnimalKind kind, const Sounds& sounds) {
  const Tread& tread = kTreads[state::Index(kind)];
  Vary(animal.AddComponent<engine::AudioSource>());
  auto& steps = animal.AddComponent<Footsteps>();
  steps.stride = tread.stride;
  steps.step = sounds.steps[static_cast<std::size_t>(tread.size)];
}

engine::Object& BuildPlayer(engine::World& world, state::AnimalKind kind, int variant,
                            engine::Object* parent) {
  engine::Object& animal = models::BuildPlayerAnimal(world, kind, variant, parent);
  models::AddPlayerAnimation(animal);
  AddColliders(world, animal, kind);
  SetMovement(animal.AddComponent<AnimalController>());
  return animal;
}

// The camera keeps the same framing for every kind: its offsets follow the animal's height, high
// enough to see over the animal's back down the road.
engine::Object& BuildCamera(engine::World& world, float animalHeight, const Spot& start,
                            std::vector<engine::Ref<engine::BoxCollider>> obstacles, float fogDensity) {
  engine::Object& camera = world.CreateObject("Camera");
  // Nothing is drawn where the fog has all but swallowed it (exp(-(d * density)^2) below 1 %).
  auto& view = camera.AddComponent<engine::SceneCamera>();
  if (fogDensity > 0) view.farPlane = std::min(view.farPlane, kFogOpaque / fogDensity);
  auto& follow = camera.AddComponent<FollowCamera>();
  follow.distance = kCameraBehind * animalHeight;
  follow.height = kCameraAbove * animalHeight;
  follow.lookAhead = kCameraLookAhead * animalHeight;
  follow.lookHeight = kCameraLookHeight * animalHeight;
  follow.obstacles = std::move(obstacles);
  follow.leanSpeed = gaits::kRunSpeed;
  if (const auto* settings = world.GetServices().settings) follow.reducedMotion = settings->ReducedMotion();
  const glm::vec3 behind = glm::angleAxis(glm::radians(start.yaw), glm::vec3(0, 1, 0)) * glm::vec3(0, 0, -1);
  camera.SetPosition(start.Position() + behind * follow.distance + glm::vec3(0, follow.height, 0));

  engine::Object& sky = world.CreateObject("Environment");
  auto& environment = sky.AddComponent<engine::Environment>();
  environment.fog.density = fogDensity;
  return camera;
}

}  // namespace scenes::kit
