// The Bullet world behind a PhysicsWorld: registration of colliders and bodies, and the step.
//
// Step order, each for a reason:
// 1. Place colliders whose shape, trigger flag, scale, parent or body changed, then rebuild the
//    bodies whose children or mode changed: Bullet must match the scene before it moves anything.
// 2. Push the poses of kinematic objects (and teleports of dynamic ones) that the game moved.
// 3. Apply the impulses of the frame once, forces in every substep; step in equal substeps.
// 4. Write dynamic poses back to their objects, so contact handlers see where things are.
// 5. Gather the touching pairs and deliver the events (contacts.h), each call after the
//    world's start step.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/detail/capsule_contacts.h"
#include "engine/physics/detail/contacts.h"
#include "engine/physics/detail/slots.h"

namespace engine::physics_detail {

// Pairs within one owner (one body, or one object without a body) are never made.
class OwnerFilter final : public btOverlapFilterCallback {
 public:
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

class Simulation {
 public:
  Simulation();
  ~Simulation();
  Simulation(const Simulation&) = delete;
  Simulation& operator=(const Simulation&) = delete;

  // Registration is idempotent; unregistering something not registered does nothing.
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void Register(Rigidbody& rigidbody);
  void Unregister(Rigidbody& rigidbody);

  void Step(World& world);

  glm::vec3 Gravity() const { return gravity; }
  void SetGravity(glm::vec3 value);
  PhysicsWorld::Stats GetStats() const;

 private:
  void Adopt(Object& object);
  // A body came: the colliders below it look for their body again before the next step.
  void ReplaceBelow(const Object& object);
  // sync.cpp: step 1 and 2
  void SyncColliders();
  void SyncBodies();
  void Place(ColliderSlot& slot);
  void Unplace(ColliderSlot& slot);
  void AddStandalone(ColliderSlot& slot);
  void RemoveStandalone(ColliderSlot& slot);
  void PushStandalone(ColliderSlot& slot);
  BodySlot* FindBody(const Object& object) const;
  void RebuildBody(BodySlot& body);
  void ApplySettings(BodySlot& body);
  bool UpdateChildren(BodySlot& body);  // true when a child moved relative to the body
  void PushBody(BodySlot& body);
  // simulation.cpp: step 3 and 4
  void TakePending();
  void ApplyForces();
  void WriteBack();

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  CapsuleContacts capsuleContacts;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
  OwnerFilter filter;
  btEmptyShape emptyShape;

  std::vector<std::unique_ptr<ColliderSlot>> colliders;
  std::vector<std::unique_ptr<BodySlot>> bodies;
  ContactTracker contacts;
  glm::vec3 gravity{0, -9.81f, 0};
  std::uint32_t nextId = 1;
  bool adopted = false;  // components enabled before this system existed are picked up
  std::uint64_t steps = 0;
};

}  // namespace engine::physics_detail
