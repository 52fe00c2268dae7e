// Bullet shapes for colliders, measured in world units (the object's lossy scale applied).
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>

#include "engine/physics/physics.h"

namespace engine::physics_detail {

// Sizes below this (also zero, negative or not finite ones) are raised to it.
inline constexpr float kMinExtent = 1e-3f;

std::unique_ptr<btCollisionShape> MakeShape(const Collider& collider, glm::vec3 lossyScale);
// The shape's middle relative to the object's origin, in the object's axes but world units.
glm::vec3 ScaledCentre(const Collider& collider, glm::vec3 lossyScale);

}  // namespace engine::physics_detail
