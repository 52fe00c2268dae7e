// Contact tracking: which collider pairs touch after each step, and the events that follow.
//
// - A pair touches when one of its manifold points has a distance <= 0 (Bullet keeps points at
//   small positive distances and empty manifolds for mere AABB overlap).
// - A pair whose two Bullet objects are both asleep was not tested in this step; it keeps the
//   state it had.
// - Manifolds of pairs without contact response (a trigger, or two non-dynamic objects) are
//   cleared after reading, so they hold this step's points only and exits come at once. Solid
//   dynamic contacts keep theirs: the solver warm-starts from them.
// - Events are gathered first and delivered afterwards; see physics.h for what handlers may do.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/physics/detail/capsule_contacts.h"
#include "engine/physics/detail/slots.h"

namespace engine::physics_detail {

using ContactKind = PhysicsWorld::ContactCall::Kind;

struct EventSide {
  Ref<Collider> collider;
  Ref<Rigidbody> body;
};

struct ContactEvent {
  ContactKind kind = ContactKind::CollisionEnter;
  EventSide a, b;
  std::vector<ContactPoint> contacts;  // as seen by side a (normals from b toward a)
};

class ContactTracker {
 public:
  // After a step: finds the touching pairs (in the manifolds, and the quiet pairs of `quiet`, which
  // it clears), compares them with the last step's, queues events.
  void Gather(btCollisionDispatcher& dispatcher, std::vector<CapsuleContacts::Touch>& quiet);
  // A collider leaves: its pairs end now; solid ones queue an exit for the next delivery.
  void Forget(const ColliderSlot& slot);
  // Delivers what is queued, including exits queued by handlers meanwhile (a few rounds). Before
  // each call the world's start step runs, so no behaviour gets a contact before its Start.
  void Deliver();
  std::size_t TouchingCount() const { return previous.size(); }
  using Trace = std::function<void(const PhysicsWorld::ContactCall&)>;
  void SetTrace(Trace value) { trace = std::move(value); }

 private:
  struct Pair {
    std::uint64_t key = 0;      // lower id << 32 | higher id
    ColliderSlot* a = nullptr;  // the lower id
    ColliderSlot* b = nullptr;
    bool trigger = false;
    const btPersistentManifold* manifold = nullptr;  // this step only
    bool aIsBody0 = false;                           // a is the manifold's body 0
  };
  void CollectManifold(const btPersistentManifold& manifold);
  void Collect(const btCollisionObject& object0, const btCollisionObject& object1, int index0, int index1,
               const btPersistentManifold* manifold);
  void CarrySleepingPairs();
  void Diff();
  void QueueEnter(const Pair& pair);
  static EventSide SideOf(const ColliderSlot& slot);

  std::vector<Pair> previous;  // touching after the last step, sorted by key
  std::vector<Pair> current;   // being gathered
  std::vector<ContactEvent> pending;
  std::vector<btPersistentManifold*> toClear;  // this step's: read, then cleared (see above)
  Trace trace;
};

}  // namespace engine::physics_detail
