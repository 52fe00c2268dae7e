// The Rigidbody component: settings and forces wait in the component until the next step.
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/physics/detail/simulation.h"
#include "engine/physics/physics.h"

namespace engine {
namespace {

bool Finite(float value) { return std::isfinite(value); }

}  // namespace

// Copies the settings only. The slot stays null and waiting forces and velocities stay cleared, so
// two components never share one registration and the copy does not repeat a push meant for the
// original.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass(other.mass),
      kinematic(other.kinematic),
      useGravity(other.useGravity),
      constraints(other.constraints),
      drag(other.drag),
      angularDrag(other.angularDrag) {}

Rigidbody::~Rigidbody() {
  // Last resort, for a body destroyed without its hooks (never woken); normally OnDisable did it.
  if (slot) slot->simulation->Unregister(*this);
}

// Without a slot there is nothing to mark; the new value simply stays in the component's fields.
void Rigidbody::SettingsChanged() {
  if (slot) slot->settingsDirty = true;
}

void Rigidbody::InputChanged() {
  if (slot) slot->inputPending = true;
}

void Rigidbody::SetMass(float value) {
  // The finite test is needed for NaN, which passes `value <= 0` as false. A positive mass also
  // keeps the division in AddForce valid.
  if (!Finite(value) || value <= 0) {
    log::Warning("PHYSICS", "SetMass: ", value, " is not a mass; kept ", mass);
    return;
  }
  mass = value;
  SettingsChanged();
}

void Rigidbody::SetKinematic(bool value) {
  if (kinematic == value) return;
  kinematic = value;
  // Input gathered under the old mode is dropped, so a push made before the switch cannot act
  // after it.
  pendingVelocityChange = pendingForce = glm::vec3(0);
  velocitySet = angularVelocitySet = false;
  if (slot) slot->rebuild = true;
}

void Rigidbody::SetUseGravity(bool value) {
  useGravity = value;
  SettingsChanged();
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
  constraints = value;
  SettingsChanged();
}

void Rigidbody::SetDrag(float value) {
  if (!Finite(value) || value < 0) {
    log::Warning("PHYSICS", "SetDrag: ", value, " is not a drag; kept ", drag);
    return;
  }
  drag = value;
  SettingsChanged();
}

void Rigidbody::SetAngularDrag(float value) {
  if (!Finite(value) || value < 0) {
    log::Warning("PHYSICS", "SetAngularDrag: ", value, " is not a drag; kept ", angularDrag);
    return;
  }
  angularDrag = value;
  SettingsChanged();
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
  if (!physics_detail::Finite(force)) {
    log::Warning("PHYSICS", "AddForce: not a finite vector; ignored");
    return;
  }
  if (kinematic) return;
  InputChanged();
  switch (mode) {
    case ForceMode::Force:
      pendingForce += force;
      break;
    case ForceMode::Acceleration:
      // Uses the mass at the time of the call: 3 m/s^2 on 2 kg adds 6 N, and a later SetMass does
      // not rescale it.
      pendingForce += force * mass;
      break;
    case ForceMode::Impulse:
      pendingVelocityChange += force / mass;
      break;
    case ForceMode::VelocityChange:
      pendingVelocityChange += force;
      break;
  }
}

// Starts from the waiting SetVelocity value, else the simulated velocity, else zero when
// unregistered, then adds waiting impulses. After SetVelocity to 4 on X and an impulse of 6 at
// mass 2, it reads 7 before any step.
glm::vec3 Rigidbody::Velocity() const {
  glm::vec3 stepped(0);
  if (velocitySet) {
    stepped = setVelocity;
  } else if (slot) {
    stepped = physics_detail::ToGlm(physics_detail::LinearVelocityOf(*slot));
  }
  return stepped + pendingVelocityChange;
}

void Rigidbody::SetVelocity(glm::vec3 value) {
  if (!physics_detail::Finite(value)) {
    log::Warning("PHYSICS", "SetVelocity: not a finite vector; ignored");
    return;
  }
  InputChanged();
  velocitySet = true;
  setVelocity = value;
  // Order matters: impulses made before this call are overwritten, later ones add to it. Forces in
  // pendingForce are kept.
  pendingVelocityChange = glm::vec3(0);
}

// Nothing is added to the waiting value, because AddForce gathers linear input only.
glm::vec3 Rigidbody::AngularVelocity() const {
  if (angularVelocitySet) return setAngularVelocity;
  return slot ? physics_detail::ToGlm(physics_detail::AngularVelocityOf(*slot)) : glm::vec3(0);
}

void Rigidbody::SetAngularVelocity(glm::vec3 value) {
  if (!physics_detail::Finite(value)) {
    log::Warning("PHYSICS", "SetAngularVelocity: not a finite vector; ignored");
    return;
  }
  InputChanged();
  angularVelocitySet = true;
  setAngularVelocity = value;
}

void Rigidbody::OnEnable() {
  // With no physics system in the world the body stays unregistered, and its setters then only
  // store values.
  if (auto* physics = GetWorld().GetServices().physics) physics->GetSimulation().Register(*this);
}

void Rigidbody::OnDisable() {
  // Goes through the slot to the simulation that holds this body, avoiding GetSimulation, which
  // may replace an empty one.
  if (slot) slot->simulation->Unregister(*this);
}

void Rigidbody::OnDestroy() {
  // The slot test makes this harmless when OnDisable has already unregistered the body.
  if (slot) slot->simulation->Unregister(*this);
}

}  // namespace engine
