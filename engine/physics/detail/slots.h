// engine/physics/detail: the Bullet glue behind engine/physics/physics.h.
//
// Guarantees of this folder (the public ones are in physics.h):
// - Every Bullet object is owned by a slot, and every slot by the Simulation; a component points
//   to its slot only while it is registered (from OnEnable to OnDisable, OnDestroy or its
//   destructor, whichever comes first), so no raw pointer outlives what it names.
// - Between steps, nothing in Bullet refers to a shape that was freed.
// - Collision objects carry their slot in the user pointer and its kind in the user index.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/detail/convert.h"
#include "engine/physics/physics.h"

namespace engine::physics_detail {

// The user index of a Bullet collision object: what its user pointer names.
enum OwnerKind : int { kColliderOwner = 1, kBodyOwner = 2 };

// One registered collider.
class Simulation;

struct ColliderSlot {
  // What the poll before every step reads, side by side at the start of the slot.
  const Object* owner = nullptr;            // the collider's object (a component never changes object)
  Collider* collider = nullptr;             // valid while registered
  btCollisionObject* standalone = nullptr;  // object.get(): the poll needs no second indirection
  bool placed = false;                      // in Bullet (standalone or in its body's compound)
  bool replace = false;                     // a body came above it: placed again before the next step
  bool inCompound = false;                  // a child shape of body's compound (solid colliders only)
  bool shapeChanged = false;                // the collider's size, centre or trigger flag changed
  std::uint32_t id = 0;  // unique per registration; names the collider in contact pairs (read with the above)
  const Object* parentSeen = nullptr;  // the object's parent when placed (reparenting re-places)
  glm::vec3 scaleBuilt{0};             // the object's scale the shape was built for
  glm::vec3 centreBuilt{0};            // ScaledCentre of the collider at that scale
  Pose pushed;                         // standalone only: the object's pose last pushed to Bullet

  Simulation* simulation = nullptr;
  Ref<Collider> handle;   // for events, which may outlive the registration
  std::size_t index = 0;  // place in Simulation::colliders

  // Placement, kept up to date before each step.
  BodySlot* body = nullptr;        // attached rigid body: receives its events; holds it when solid
  int childIndex = -1;             // in the compound
  btTransform childTransform;      // in the compound, relative to the body's object
  const void* ownerKey = nullptr;  // pairs within one owner (body or object) are never made
  // The poses childTransform was last worked out from (the body's object's, then the collider's
  // object's): while both stay, it would come out the same.
  Pose childFromBody;
  Pose childFromObject;

  // The shape as built.
  std::unique_ptr<btCollisionShape> shape;

  // Standalone only: a kinematic object following the collider's object. A solid one is a
  // btRigidBody, whose velocity (from its last two poses) pushes what it runs into; a trigger pushes
  // nothing, so it is a bare collision object that Bullet's step neither gives a velocity nor
  // puts to sleep.
  std::unique_ptr<btCollisionObject> object;
};

// One registered rigid body.
struct BodySlot {
  Simulation* simulation = nullptr;
  Rigidbody* rigidbody = nullptr;  // valid while registered
  const Object* owner = nullptr;   // the body's object (a component never changes object)
  // The component was given an impulse, force or velocity since the step last took them (and at
  // first): only then does the step read them from it.
  bool inputPending = true;
  Ref<Rigidbody> handle;
  std::size_t index = 0;  // place in Simulation::bodies

  std::vector<ColliderSlot*> children;  // solid colliders, in compound order
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  // False for a kinematic body without solid colliders: it can touch nothing, so it stays out of
  // Bullet's world (no broadphase entry, no island) and the step keeps its velocity itself, in
  // `outside`; its Bullet body then holds neither its pose nor its velocity.
  bool inWorld = false;
  // What Bullet's step keeps of a kinematic body, for one kept out of the world: the pose it last
  // derived a velocity from, and the inputs of that velocity (worked out only when it is read, as
  // Bullet would have: from the pose before a substep to the pose after, over the substep).
  struct Outside {
    Pose interpolation;  // Bullet's interpolation pose: the pose at the last stepped substep
    Pose from;
    Pose to;
    float substep = 0;
    bool still = true;  // the velocity is zero (new, or put to sleep at rest)
    bool awake = true;  // moved this frame (or new): stepped in every substep
  } outside;
  bool rebuild = true;        // mode or children changed: the Bullet body is made anew
  bool settingsDirty = true;  // mass, gravity, drag or constraints changed
  bool builtKinematic = false;
  Pose objectPose;         // the object's pose as last pushed or written back
  Pose bulletPose;         // the Bullet pose that was last written back
  glm::vec3 stepForce{0};  // applied in every substep of the current step
};

// A body's velocity as Bullet's step left it (simulation.cpp); zero before its first build.
btVector3 LinearVelocityOf(const BodySlot& body);
btVector3 AngularVelocityOf(const BodySlot& body);

// The Bullet object a collider's contacts come from, or null when not placed.
inline const btCollisionObject* CollisionObjectOf(const ColliderSlot& slot) {
  if (!slot.placed) return nullptr;
  if (slot.inCompound) return slot.body ? slot.body->body.get() : nullptr;
  return slot.object.get();
}

// The collider behind a contact point on `object` (index: the compound child, or -1).
inline ColliderSlot* ColliderAt(const btCollisionObject& object, int index) {
  if (object.getUserIndex() == kColliderOwner) return static_cast<ColliderSlot*>(object.getUserPointer());
  if (object.getUserIndex() != kBodyOwner) return nullptr;
  auto& body = *static_cast<BodySlot*>(object.getUserPointer());
  if (index >= 0 && static_cast<std::size_t>(index) < body.children.size()) return body.children[index];
  return body.children.size() == 1 ? body.children.front() : nullptr;
}

}  // namespace engine::physics_detail
