#include "scenes/follow_camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/world.h"
#include "engine/render/scene_render.h"

namespace scenes {
namespace {

constexpr float kTiny = 1e-4f;
constexpr int kPullSteps = 10;  // places tried when moving in over the ground
constexpr float kSpringStep = 1.0f / 120;
constexpr float kPi = 3.14159265f;
// Beyond any turn the animal makes: a heading that jumps (a respawn) is not taken as a turn.
constexpr float kMaxFollowRate = 2 * kPi;

// The ground direction the animal faces; +Z when it looks straight up or down.
glm::vec3 Heading(const engine::Object& animal) {
  glm::vec3 forward = animal.Forward();
  forward.y = 0;
  const float length = glm::length(forward);
  return length > kTiny ? forward / length : glm::vec3(0, 0, 1);
}

// The animal's heading as a yaw: 0 along +Z, pi/2 along +X.
float HeadingAngle(const engine::Object& animal) {
  const glm::vec3 forward = Heading(animal);
  return std::atan2(forward.x, forward.z);
}

// The same angle within -pi..pi.
float Wrapped(float angle) { return std::remainder(angle, 2 * kPi); }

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

float FollowCamera::ClearBoom(glm::vec3 eye, glm::vec3 camera) const {
  if (FirstObstacle(eye, camera) >= 1) return 1;
  const glm::vec3 across{camera.x - eye.x, 0, camera.z - eye.z};
  for (int step = kPullSteps - 1; step > 0; --step) {
    const float kept = static_cast<float>(step) / kPullSteps;
    const glm::vec3 closer{eye.x + across.x * kept, camera.y, eye.z + across.z * kept};
    if (FirstObstacle(eye, closer) >= 1) return kept;
  }
  return 0;
}

glm::vec3 FollowCamera::Unblocked(glm::vec3 eye, glm::vec3 camera) const {
  const float kept = ClearBoom(eye, camera);
  if (kept > 0) return {eye.x + (camera.x - eye.x) * kept, camera.y, eye.z + (camera.z - eye.z) * kept};
  const float first = FirstObstacle(eye, camera);
  const float length = glm::distance(eye, camera);
  const float along = std::max(first * length - obstacleMargin, 0.0f);
  return length > kTiny ? eye + (camera - eye) * (along / length) : camera;
}

void FollowCamera::Shake(float strength) {
  if (reducedMotion || !(strength > 0)) return;
  shake = std::min(1.0f, shake + strength);
}

float FollowCamera::YawDegrees() const { return glm::degrees(yaw); }

// A few incommensurate waves: a jolt without a pattern the eye picks up, and the same in every run.
glm::vec3 FollowCamera::ShakeOffset() const {
  if (shake <= 0) return glm::vec3(0);
  const float t = shakeClock;
  const glm::vec3 wobble{std::sin(t * 61.0f) + 0.5f * std::sin(t * 97.0f), std::sin(t * 73.0f + 1.3f),
                         std::sin(t * 83.0f + 2.1f)};
  return wobble * (shakeAmplitude * shake * shake);
}

void FollowCamera::Jump(const engine::Object& animal) {
  following = true;
  pivot = animal.Position();
  lastFeet = pivot;
  yaw = lastHeading = HeadingAngle(animal);
  yawVelocity = 0;
  lean = 0;
  boom = 1;
  Place(animal, 0);
}

void FollowCamera::Follow(const engine::Object& animal, float dt) {
  const float heading = HeadingAngle(animal);
  const float rate = std::clamp(Wrapped(heading - lastHeading) / dt, -kMaxFollowRate, kMaxFollowRate);
  lastHeading = heading;
  // The share of the animal's own turn taken up at once, then a critically damped spring on what
  // is left: it lags a steady turn a little and, once the turn stops, closes in without passing.
  // Semi-implicit steps short enough to stay stable at any frame time.
  const float stiffness = reducedMotion ? gentleYawStiffness : yawStiffness;
  yaw = Wrapped(yaw + (reducedMotion ? gentleFollowThrough : yawFollowThrough) * rate * dt);
  const int steps = std::max(1, static_cast<int>(std::ceil(dt / kSpringStep)));
  const float step = dt / static_cast<float>(steps);
  for (int i = 0; i < steps; ++i) {
    const float error = Wrapped(heading - yaw);
    yawVelocity += (stiffness * stiffness * error - 2 * stiffness * yawVelocity) * step;
    yaw = Wrapped(yaw + yawVelocity * step);
  }
  const glm::vec3 feet = animal.Position();
  pivot = glm::mix(pivot, feet, 1 - std::exp(-smoothing * dt));
  const float speed = glm::length(glm::vec2(feet.x - lastFeet.x, feet.z - lastFeet.z)) / dt;
  lastFeet = feet;
  const float wanted = std::clamp(speed / std::max(leanSpeed, kTiny), 0.0f, 1.0f);
  lean += (wanted - lean) * (1 - std::exp(-leanRate * dt));
  shakeClock += dt;
  shake = std::max(0.0f, shake - dt / std::max(shakeSeconds, kTiny));
}

void FollowCamera::Place(const engine::Object& animal, float dt) {
  const glm::vec3 along{std::sin(yaw), 0, std::cos(yaw)};
  const float leaning = reducedMotion ? 0 : lean;
  const glm::vec3 rest = pivot - along * (distance * (1 + leanDistance * leaning)) + glm::vec3(0, height, 0);
  glm::vec3 target =
      pivot + along * (lookAhead * (1 + leanLookAhead * leaning)) + glm::vec3(0, lookHeight, 0);
  const glm::vec3 eye = animal.Position() + glm::vec3(0, lookHeight, 0);
  // In at once, out easing: the camera is never inside, and never jumps back out.
  const float clear = ClearBoom(eye, rest);
  boom = clear < boom ? clear : boom + (clear - boom) * (1 - std::exp(-smoothing * dt));
  glm::vec3 position{eye.x + (rest.x - eye.x) * boom, rest.y, eye.z + (rest.z - eye.z) * boom};
  if (clear <= 0) position = Unblocked(eye, rest);
  const glm::vec3 jolt = ShakeOffset();
  GetObject().SetPosition(position + jolt);
  target += jolt * 0.5f;
  FaceTarget(target);
  if (auto* view = GetObject().GetComponent<engine::SceneCamera>()) {
    if (baseFov < 0) baseFov = view->fovYDegrees;
    view->fovYDegrees = baseFov + leanFov * leaning;
  }
}

void FollowCamera::Update() {
  engine::World& world = GetWorld();
  if (animalTag < 0) animalTag = world.InternTag("Animal");
  const engine::Object* animal = world.FindWithTag(animalTag);
  if (!animal) {
    following = false;
    return;
  }
  if (!following) {
    Jump(*animal);
    return;
  }
  const float dt = world.GetTime().scaledDeltaTime;
  if (dt <= 0) return;  // paused: everything holds
  Follow(*animal, dt);
  Place(*animal, dt);
}

void FollowCamera::FaceTarget(glm::vec3 target) {
  GetObject().SetRotation(LookRotation(GetObject().Position(), target));
}

}  // namespace scenes
