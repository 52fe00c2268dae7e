/*
 * Places a camera behind the tagged animal each frame and keeps boxes out of the line of sight.
 * Update gets the wished position and look-at point from AimFor, eases toward them, passes the
 * position through Unblocked and lets FaceTarget turn the camera. The following flag chooses
 * between jumping and easing. Obstacle tests work in fractions of the line from eye to camera,
 * where 1 means clear.
 */
#include "scenes/follow_camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"

namespace scenes {
namespace {

constexpr float kTiny = 1e-4f;
constexpr int kPullSteps = 10;  // places tried when moving in over the ground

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
  // Coinciding points give no direction, and normalising a zero vector would yield NaN; the
  // identity rotation stands in.
  if (glm::length(forward) < kTiny) return glm::quat(1, 0, 0, 0);
  forward = glm::normalize(forward);
  glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), forward);
  // Looking straight up or down makes the cross product vanish, so +X is taken as the right side.
  if (glm::length(right) < kTiny) right = glm::vec3(1, 0, 0);
  right = glm::normalize(right);
  const glm::vec3 up = glm::cross(forward, right);
  return glm::quat_cast(glm::mat3(right, up, forward));
}

// Where along from -> to (0..1) the segment enters the box; 1 when it misses it or starts inside.
float EntryFraction(const engine::BoxCollider& box, glm::vec3 from, glm::vec3 to) {
  const engine::Object& object = box.GetObject();
  const glm::vec3 scale = object.LossyScale();
  // Both ends are turned into the box's own axes, where it spans -half to +half on each axis.
  // Fractions along the segment are the same in either space.
  const glm::quat toLocal = glm::inverse(object.Rotation());
  const glm::vec3 centre = object.Position() + object.Rotation() * (box.Centre() * scale);
  const glm::vec3 half = box.Size() * scale * 0.5f;
  const glm::vec3 start = toLocal * (from - centre);
  const glm::vec3 step = toLocal * (to - from);
  float enter = 0;
  float leave = 1;
  for (int axis = 0; axis < 3; ++axis) {
    // The segment runs parallel to this pair of faces, so dividing by step would blow up. Outside
    // them it can never hit; between them this axis sets no limit.
    if (std::abs(step[axis]) < kTiny) {
      if (std::abs(start[axis]) > half[axis]) return 1;
      continue;
    }
    float near = (-half[axis] - start[axis]) / step[axis];
    float far = (half[axis] - start[axis]) / step[axis];
    if (near > far) std::swap(near, far);
    enter = std::max(enter, near);
    leave = std::min(leave, far);
    if (enter > leave) return 1;
  }
  // With start -5, step 10 and half 1 on one axis, near is 0.4 and far 0.6, so the result is 0.4.
  // Starting inside leaves enter at 0, which counts as clear.
  return enter > 0 ? enter : 1;
}

}  // namespace

FollowCamera::Aim FollowCamera::AimFor(const engine::Object& animal) const {
  const glm::vec3 feet = animal.Position();
  const glm::vec3 heading = Heading(animal);
  return {feet - heading * distance + glm::vec3(0, height, 0),
          feet + heading * lookAhead + glm::vec3(0, lookHeight, 0)};
}

float FollowCamera::FirstObstacle(glm::vec3 eye, glm::vec3 camera) const {
  float first = 1;
  for (const engine::Ref<engine::BoxCollider>& obstacle : obstacles) {
    const engine::BoxCollider* box = obstacle.Get();
    if (box && box->IsActiveAndEnabled()) first = std::min(first, EntryFraction(*box, eye, camera));
  }
  return first;
}

glm::vec3 FollowCamera::Unblocked(glm::vec3 eye, glm::vec3 camera) const {
  if (FirstObstacle(eye, camera) >= 1) return camera;
  // In over the ground in steps, at the same height.
  const glm::vec3 across{camera.x - eye.x, 0, camera.z - eye.z};
  // Tries 0.9 of the ground distance first and 0.1 last, so the farthest clear place among those
  // tried wins.
  for (int step = kPullSteps - 1; step > 0; --step) {
    const float kept = static_cast<float>(step) / kPullSteps;
    const glm::vec3 closer{eye.x + across.x * kept, camera.y, eye.z + across.z * kept};
    if (FirstObstacle(eye, closer) >= 1) return closer;
  }
  const float first = FirstObstacle(eye, camera);
  const float length = glm::distance(eye, camera);
  // An obstacle at 0.5 of a 16-unit line with margin 1 keeps 7 units; the clamp at 0 stops the
  // camera from passing behind the eye.
  const float kept = std::max(first * length - obstacleMargin, 0.0f);
  return length > kTiny ? eye + (camera - eye) * (kept / length) : camera;
}

void FollowCamera::Update() {
  engine::World& world = GetWorld();
  if (animalTag < 0) animalTag = world.InternTag("Animal");
  const engine::Object* animal = world.FindWithTag(animalTag);
  if (!animal) {
    // Cleared so that the next animal found is jumped to rather than eased toward from an old
    // place.
    following = false;
    return;
  }
  const Aim aim = AimFor(*animal);
  const glm::vec3 eye = animal->Position() + glm::vec3(0, lookHeight, 0);
  engine::Object& self = GetObject();
  if (!following) {
    following = true;
    target = aim.target;
    self.SetPosition(Unblocked(eye, aim.position));
    FaceTarget();
    return;
  }
  const float dt = world.GetTime().scaledDeltaTime;
  // With smoothing 4 and a frame of 0.05 s, blend is 1 - exp(-0.2), about 0.18. A paused frame
  // gives 0.
  const float blend = 1 - std::exp(-smoothing * dt);
  // The eased point is checked, not just the wished one, since the path between two clear places
  // may be blocked. FaceTarget comes last because it reads both the new position and the new
  // target.
  self.SetPosition(Unblocked(eye, glm::mix(self.Position(), aim.position, blend)));
  target = glm::mix(target, aim.target, blend);
  FaceTarget();
}

void FollowCamera::FaceTarget() { GetObject().SetRotation(LookRotation(GetObject().Position(), target)); }

}  // namespace scenes
