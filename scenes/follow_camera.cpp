#include "scenes/follow_camera.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"

namespace scenes {
namespace {

constexpr float kTiny = 1e-4f;

// The ground direction the animal faces; +Z when it looks straight up or down.
glm::vec3 Heading(const engine::Object& animal) {
  glm::vec3 forward = animal.Forward();
  forward.y = 0;
  const float length = glm::length(forward);
  return length > kTiny ? forward / length : glm::vec3(0, 0, 1);
}

// The rotation whose +Z points from `from` to `to` with +Y kept up (engine space is left-handed,
// so +X comes out as up x forward).
glm::quat LookRotation(glm::vec3 from, glm::vec3 to) {
  glm::vec3 forward = to - from;
  if (glm::length(forward) < kTiny) return glm::quat(1, 0, 0, 0);
  forward = glm::normalize(forward);
  glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), forward);
  if (glm::length(right) < kTiny) right = glm::vec3(1, 0, 0);
  right = glm::normalize(right);
  const glm::vec3 up = glm::cross(forward, right);
  return glm::quat_cast(glm::mat3(right, up, forward));
}

}  // namespace

FollowCamera::Aim FollowCamera::AimFor(const engine::Object& animal) const {
  const glm::vec3 feet = animal.Position();
  const glm::vec3 heading = Heading(animal);
  return {feet - heading * distance + glm::vec3(0, height, 0),
          feet + heading * lookAhead + glm::vec3(0, lookHeight, 0)};
}

void FollowCamera::Update() {
  engine::World& world = GetWorld();
  if (animalTag < 0) animalTag = world.InternTag("Animal");
  const engine::Object* animal = world.FindWithTag(animalTag);
  if (!animal) {
    following = false;
    return;
  }
  const Aim aim = AimFor(*animal);
  if (!following) {
    following = true;
    target = aim.target;
    GetObject().SetPosition(aim.position);
    FaceTarget();
    return;
  }
  const float dt = world.GetTime().scaledDeltaTime;
  const float blend = 1 - std::exp(-smoothing * dt);
  engine::Object& self = GetObject();
  self.SetPosition(glm::mix(self.Position(), aim.position, blend));
  target = glm::mix(target, aim.target, blend);
  FaceTarget();
}

void FollowCamera::FaceTarget() { GetObject().SetRotation(LookRotation(GetObject().Position(), target)); }

}  // namespace scenes
