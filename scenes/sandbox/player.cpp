// The player animal and the camera that follows it.
#include <algorithm>

#include "engine/physics/physics.h"
#include "engine/render/scene_render.h"
#include "gameplay/animal_controller.h"
#include "scenes/follow_camera.h"
#include "scenes/models/clip_names.h"
#include "scenes/models/models.h"
#include "scenes/sandbox/detail/build.h"

namespace scenes::sandbox {
namespace {

const Spot kSpawn{0, -72, 0};
constexpr float kMouthRadius = 2.5f;
constexpr float kCapsuleLift = 0.2f;  // clear of the ground slab, so it never touches it
// Camera offsets in animal heights.
constexpr float kCameraBehind = 2.3f;
constexpr float kCameraAbove = 1.5f;
constexpr float kCameraLookAhead = 1.4f;
constexpr float kCameraLookHeight = 0.4f;

void SetMovement(AnimalController& movement) {
  movement.WalkSpeed_Forward = 6;
  movement.WalkSpeed_Back = 3;
  movement.RunSpeed = 14;
  movement.RotateSpeed = 90;
  movement.Idle_Anim = clips::kIdle;
  movement.WalkFroward_Anim = clips::kWalk;
  movement.WalkBack_Anim = clips::kWalkBack;
  movement.Run_Anim = clips::kRun;
  movement.Attack_Anim = clips::kAttack;
}

// The body capsule covers the trunk (not the tail). The mouth is a catching zone low in front of
// the animal, where the small prey walk, whatever the height of the animal's head.
void AddColliders(Site& site, engine::Object& animal) {
  const models::Bounds bounds = models::MeshBounds(animal);
  const float height = bounds.Size().y - kCapsuleLift;
  const float radius = std::clamp(0.45f * bounds.Size().x, 1.4f, 2.6f);
  animal.AddComponent<engine::CapsuleCollider>(radius, std::max(height, 2 * radius),
                                               glm::vec3(0, kCapsuleLift + height / 2, 0.5f));
  engine::Object& mouth = site.world.CreateObject("Mouth", &animal);
  mouth.SetTag("Player");
  mouth.SetLocalPosition({0, kMouthRadius * 0.6f, radius + kMouthRadius * 0.8f});
  mouth.AddComponent<engine::SphereCollider>(kMouthRadius).SetTrigger(true);
}

}  // namespace

void BuildPlayer(Site& site) {
  engine::Object& animal = models::BuildPlayerAnimal(site.world, site.options.kind, site.options.variant);
  models::AddPlayerAnimation(animal);
  AddColliders(site, animal);
  SetMovement(animal.AddComponent<AnimalController>());
  Place(animal, kSpawn);
  site.player = &animal;
}

// The camera keeps the same framing for every kind: its offsets follow the animal's height, high
// enough to see over the animal's back down the road.
void BuildCamera(Site& site) {
  engine::Object& camera = site.world.CreateObject("Camera");
  camera.AddComponent<engine::SceneCamera>();
  auto& follow = camera.AddComponent<FollowCamera>();
  const float size = site.player ? models::MeshBounds(*site.player).Size().y : 8.0f;
  follow.distance = kCameraBehind * size;
  follow.height = kCameraAbove * size;
  follow.lookAhead = kCameraLookAhead * size;
  follow.lookHeight = kCameraLookHeight * size;
  follow.obstacles = site.obstacles;
  camera.SetPosition(kSpawn.Position() + glm::vec3(0, follow.height, -follow.distance));

  engine::Object& sky = site.world.CreateObject("Environment");
  auto& environment = sky.AddComponent<engine::Environment>();
  environment.fog.density = 0.005f;
}

}  // namespace scenes::sandbox
