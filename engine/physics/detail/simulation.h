// The Bullet world behind a PhysicsWorld: registration of colliders and bodies, and the step.
//
// Step order, each for a reason:
// 1. Place colliders whose shape, trigger flag, scale, parent or body changed, then rebuild the
//    bodies whose children or mode changed: Bullet must match the scene before it moves anything.
// 2. Push the poses of kinematic objects (and teleports of dynamic ones) that the game moved.
// 3. Apply the impulses of the frame once, forces in every substep; step in equal substeps. A
//    kinematic body without solid colliders is kept out of Bullet's world (it can touch nothing)
//    and follows each substep by hand, so it costs no broadphase entry and no island.
// 4. Write dynamic poses back to their objects, so contact handlers see where things are.
// 5. Gather the touching pairs and deliver the events (contacts.h), each call after the
//    world's start step.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/physics/detail/capsule_contacts.h"
#include "engine/physics/detail/contacts.h"
#include "engine/physics/detail/pair_pass.h"
#include "engine/physics/detail/slots.h"

namespace engine::physics_detail {

// Whether `layer` is one of the collision layers, 0 to 31.
inline bool IsLayerIndex(int layer) { return layer >= 0 && layer < PhysicsWorld::kLayers; }

// Pairs within one owner (one body, or one object without a body) are never made, nor pairs whose
// layers may not meet (each proxy's group is its layer bits, its mask the layers they meet).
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
  bool Empty() const { return colliders.empty() && bodies.empty(); }
  bool Stepped() const { return steps > 0; }

  glm::vec3 Gravity() const { return gravity; }
  void SetGravity(glm::vec3 value);
  PhysicsWorld::Stats GetStats() const;
  void SetContactTrace(ContactTracker::Trace trace) { contacts.SetTrace(std::move(trace)); }

  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool IgnoresLayers(int a, int b) const;

 private:
  void Adopt(Object& object);
  // A body came: the colliders below it look for their body again before the next step.
  void ReplaceBelow(const Object& object);
  // Bullet's filter group and mask for a collider standing alone, or for a body's solid colliders.
  int GroupOf(const ColliderSlot& slot) const;
  int MaskOf(const ColliderSlot& slot) const;
  // sync.cpp: step 1 and 2
  void SyncColliders();
  // Each body in turn: rebuilt or pushed, its impulses and forces taken, and if kept out of the
  // world, stepped through the frame's substeps; the ones with a force and the dynamic ones are
  // listed for the substeps and the write-back.
  void SyncBodies(int substeps, float substep);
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
  void PushOutsideBody(BodySlot& body);
  // simulation.cpp: step 3 and 4
  void TakePending(BodySlot& body);
  void StepOutside(BodySlot& body, int substeps, float substep);
  void ApplyForces();
  void WriteBack();

  static btDefaultCollisionConstructionInfo PoolSizes();

  btDefaultCollisionConfiguration configuration{PoolSizes()};
  PairPassDispatcher dispatcher{&configuration};
  CapsuleContacts capsuleContacts;
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
  OwnerFilter filter;
  btEmptyShape emptyShape;

  std::vector<std::unique_ptr<ColliderSlot>> colliders;
  std::vector<std::unique_ptr<BodySlot>> bodies;
  // Per step, in the order of `bodies`: those with a force in this step, and the dynamic ones.
  std::vector<BodySlot*> forcedBodies;
  std::vector<BodySlot*> dynamicBodies;
  ContactTracker contacts;
  glm::vec3 gravity{0, -9.81f, 0};
  // Bit b of entry a: layers a and b meet.
  std::array<std::uint32_t, PhysicsWorld::kLayers> layersMet;
  std::uint32_t nextId = 1;
  bool adopted = false;  // components enabled before this system existed are picked up
  std::uint64_t steps = 0;
};

}  // namespace engine::physics_detail
