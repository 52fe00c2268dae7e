// Collider components: their settings, and registration with the world's PhysicsWorld.
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/detail/simulation.h"
#include "engine/physics/physics.h"

namespace engine {
namespace {

// Holds collider settings and ties each collider to the physics simulation of its world. Setters
// reject bad values with a warning, store good ones and end in ShapeChanged, which marks the
// registered slot so the simulation can tell that the shape is out of date. OnEnable registers;
// OnDisable, OnDestroy and the destructor unregister through the slot. A world without a physics
// service yields null here, and OnEnable then registers nothing.
physics_detail::Simulation* SimulationOf(const Component& component) {
  auto* physics = component.GetWorld().GetServices().physics;
  return physics ? &physics->GetSimulation() : nullptr;
}

// Sizes must be finite; the rest (zero, negative) is clamped when the shape is built.
bool Finite(float value, const char* what) {
  if (std::isfinite(value)) return true;
  log::Warning("PHYSICS", what, ": ", value, " is not a size; kept the old one");
  return false;
}

}  // namespace

Object& Collision::GetObject() const { return collider->GetObject(); }

// ---- Collider

Collider::Collider(const Collider& other)
    : Component(other),
      shape(other.shape),
      trigger(other.trigger),
      layer(other.layer),
      centre(other.centre) {}

Collider::~Collider() {
  // Last resort, for a collider destroyed without its hooks (never woken); normally OnDisable did it.
  if (slot) slot->simulation->Unregister(*this);
}

void Collider::SetTrigger(bool value) {
  if (trigger == value) return;
  trigger = value;
  ShapeChanged();
}

// Unlike SetTrigger and SetLayer, this does not compare with the old value, so setting the same
// centre again still counts as a shape change.
void Collider::SetCentre(glm::vec3 value) {
  if (!physics_detail::Finite(value)) {
    log::Warning("PHYSICS", "SetCentre: not a finite vector; kept the old centre");
    return;
  }
  centre = value;
  ShapeChanged();
}

void Collider::SetLayer(int value) {
  if (!physics_detail::IsLayerIndex(value)) {
    log::Warning("PHYSICS", "SetLayer: ", value, " is not a layer (0 to ", PhysicsWorld::kLayers - 1,
                 "); kept ", layer);
    return;
  }
  if (layer == value) return;
  layer = value;
  ShapeChanged();
}

// The search starts at the collider's own object and climbs to the root, so the nearest active
// body wins. A disabled body is skipped: with one on the child and an enabled one on its parent,
// the parent's is returned.
Rigidbody* Collider::AttachedRigidbody() const {
  for (const Object* at = &GetObject(); at; at = at->Parent()) {
    for (Rigidbody* body : at->GetComponents<Rigidbody>()) {
      if (body->IsActiveAndEnabled()) return body;
    }
  }
  return nullptr;
}

void Collider::ShapeChanged() {
  // Counts even while unregistered, when there is no slot to flag.
  ++revision;
  if (slot) slot->shapeChanged = true;
}

void Collider::OnEnable() {
  if (auto* simulation = SimulationOf(*this)) simulation->Register(*this);
}

void Collider::OnDisable() {
  // Goes through the slot's own simulation, so the world's services need not be looked up again; a
  // null slot means there is nothing to undo.
  if (slot) slot->simulation->Unregister(*this);
}

void Collider::OnDestroy() {
  if (slot) slot->simulation->Unregister(*this);
}

// ---- Shapes

BoxCollider::BoxCollider(glm::vec3 value, glm::vec3 offset) : Collider(Shape::Box) {
  // Going through the setters applies the finite check to constructor arguments too: a NaN size is
  // refused with a warning and the member keeps its initial value.
  SetSize(value);
  SetCentre(offset);
}

void BoxCollider::SetSize(glm::vec3 value) {
  if (!physics_detail::Finite(value)) {
    log::Warning("PHYSICS", "BoxCollider::SetSize: not a finite vector; kept the old size");
    return;
  }
  size = value;
  ShapeChanged();
}

SphereCollider::SphereCollider(float value, glm::vec3 offset) : Collider(Shape::Sphere) {
  SetRadius(value);
  SetCentre(offset);
}

void SphereCollider::SetRadius(float value) {
  if (!Finite(value, "SphereCollider::SetRadius")) return;
  radius = value;
  ShapeChanged();
}

CapsuleCollider::CapsuleCollider(float radiusValue, float heightValue, glm::vec3 offset)
    : Collider(Shape::Capsule) {
  SetRadius(radiusValue);
  SetHeight(heightValue);
  SetCentre(offset);
}

void CapsuleCollider::SetRadius(float value) {
  if (!Finite(value, "CapsuleCollider::SetRadius")) return;
  radius = value;
  ShapeChanged();
}

// Height is not checked against the radius, so the two can be set in either order.
void CapsuleCollider::SetHeight(float value) {
  if (!Finite(value, "CapsuleCollider::SetHeight")) return;
  height = value;
  ShapeChanged();
}

}  // namespace engine
