#include "engine/physics/detail/shapes.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/detail/convert.h"

namespace engine::physics_detail {
namespace {

// Bullet's default collision margin, kept inside each shape; small shapes get a smaller one.
constexpr float kMargin = 0.04f;

float Extent(float value) {
  return std::isfinite(value) ? std::max(std::abs(value), kMinExtent) : kMinExtent;
}

std::unique_ptr<btCollisionShape> MakeBox(const BoxCollider& box, glm::vec3 scale) {
  const glm::vec3 half(Extent(box.Size().x * scale.x) * 0.5f, Extent(box.Size().y * scale.y) * 0.5f,
                       Extent(box.Size().z * scale.z) * 0.5f);
  auto shape = std::make_unique<btBoxShape>(ToBt(half));
  // The box keeps its outer size; the margin is carved out of it and must not exceed it.
  shape->setMargin(std::min(kMargin, 0.2f * std::min({half.x, half.y, half.z})));
  return shape;
}

std::unique_ptr<btCollisionShape> MakeSphere(const SphereCollider& sphere, glm::vec3 scale) {
  const float largest = std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
  return std::make_unique<btSphereShape>(Extent(sphere.Radius() * largest));
}

std::unique_ptr<btCollisionShape> MakeCapsule(const CapsuleCollider& capsule, glm::vec3 scale) {
  const float radius = Extent(capsule.Radius() * std::max(std::abs(scale.x), std::abs(scale.z)));
  const float height = Extent(capsule.Height() * std::abs(scale.y));
  // Bullet's height is the straight part between the caps.
  return std::make_unique<btCapsuleShape>(radius, std::max(height - 2 * radius, 0.0f));
}

}  // namespace

std::unique_ptr<btCollisionShape> MakeShape(const Collider& collider, glm::vec3 lossyScale) {
  switch (collider.GetShape()) {
    case Collider::Shape::Box:
      return MakeBox(static_cast<const BoxCollider&>(collider), lossyScale);
    case Collider::Shape::Sphere:
      return MakeSphere(static_cast<const SphereCollider&>(collider), lossyScale);
    case Collider::Shape::Capsule:
      return MakeCapsule(static_cast<const CapsuleCollider&>(collider), lossyScale);
  }
  return std::make_unique<btSphereShape>(kMinExtent);
}

glm::vec3 ScaledCentre(const Collider& collider, glm::vec3 lossyScale) {
  const glm::vec3 centre = collider.Centre() * lossyScale;
  return Finite(centre) ? centre : glm::vec3(0);
}

}  // namespace engine::physics_detail
