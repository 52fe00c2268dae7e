#include "engine/physics/detail/contacts.h"

#include <algorithm>
#include <cassert>

#include "engine/core/detail/world_access.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/detail/object_lines.h"

namespace engine::physics_detail {
namespace {

// Bounds handlers that keep causing new events; what is left after 8 rounds stays queued for the
// next Deliver.
constexpr int kDeliveryRounds = 8;

// Sorts by lower id, then by higher. Ids 3 and 7 give 3 * 2^32 + 7 = 12884901895 whichever order
// Bullet reports them in, as long as the caller passes the lower one first.
std::uint64_t KeyOf(const ColliderSlot& low, const ColliderSlot& high) {
  return (static_cast<std::uint64_t>(low.id) << 32) | high.id;
}

bool Responds(const btCollisionObject& a, const btCollisionObject& b) {
  return a.hasContactResponse() && b.hasContactResponse() &&
         !(a.isStaticOrKinematicObject() && b.isStaticOrKinematicObject());
}

bool Tested(const btPersistentManifold& manifold) {
  return manifold.getBody0()->isActive() || manifold.getBody1()->isActive();
}

// ---- Fetching ahead. On a crowded level the manifolds, collision objects and slots a gathering
// pass reads lie scattered through memory, and the pass would wait on each in turn; each loop
// asks for what it reads a few items ahead. Hints only: where they miss, speed is lost, never
// a result.

constexpr int kFarAhead = 16;
constexpr int kNearAhead = 8;
// Most manifolds of a crowded level are empty (quiet pairs): a turn of that loop is a few
// nanoseconds, so it looks further ahead.
constexpr int kFarManifolds = 64;
constexpr int kNearManifolds = 24;

// The manifold's bodies and point count lie after its four points.
void FetchManifold(const btPersistentManifold* manifold) {
  const char* tail = reinterpret_cast<const char*>(&manifold->getContactPoint(0) + MANIFOLD_CACHE_SIZE);
  __builtin_prefetch(tail);
  __builtin_prefetch(tail + 2 * sizeof(void*) + sizeof(int) - 1);
}

// The slot's id, which makes the pair's key.
void FetchSlot(const ColliderSlot* slot) {
  if (slot) __builtin_prefetch(&slot->id);
}

// Every behaviour of `object`, as handles: handlers may add or remove components meanwhile.
std::vector<Ref<Behaviour>> BehavioursOf(const Object& object) {
  std::vector<Ref<Behaviour>> found;
  for (const auto& component : object.Components()) {
    if (auto* behaviour = ComponentAs<Behaviour>(component.get())) found.emplace_back(behaviour);
  }
  return found;
}

void Call(Behaviour& behaviour, ContactKind kind, const Collision& collision) {
  switch (kind) {
    case ContactKind::TriggerEnter:
      behaviour.OnTriggerEnter(*collision.collider);
      break;
    case ContactKind::CollisionEnter:
      behaviour.OnCollisionEnter(collision);
      break;
    case ContactKind::CollisionExit:
      behaviour.OnCollisionExit(collision);
      break;
  }
}

// One side's share of an event: every active behaviour on the receiving collider's object and,
// when different, on its attached body's object, each told about the other side.
void DeliverTo(const EventSide& receiver, const EventSide& other, ContactKind kind,
               const std::vector<ContactPoint>& contacts, bool flipNormals,
               const ContactTracker::Trace& trace) {
  Collider* self = receiver.collider.Get();
  if (!self || !other.collider) return;
  Ref<Object> targets[2] = {Ref<Object>(self->GetObject()), nullptr};
  if (Rigidbody* body = receiver.body.Get(); body && &body->GetObject() != &self->GetObject()) {
    targets[1] = Ref<Object>(body->GetObject());
  }
  Collision collision;
  collision.contacts = contacts;
  if (flipNormals) {
    for (auto& point : collision.contacts) point.normal = -point.normal;
  }
  for (const Ref<Object>& target : targets) {
    if (!target) continue;
    for (const Ref<Behaviour>& handle : BehavioursOf(*target)) {
      // A behaviour an earlier handler woke starts before its first contact.
      if (Behaviour* waking = handle.Get()) WorldAccess::StartPending(waking->GetWorld());
      Behaviour* behaviour = handle.Get();
      collision.collider = other.collider.Get();
      collision.rigidbody = other.body.Get();
      if (!behaviour || !collision.collider || !behaviour->IsActiveAndEnabled()) continue;
      if (trace) trace({kind, behaviour, collision.collider, collision.contacts.size()});
      Call(*behaviour, kind, collision);
    }
  }
}

}  // namespace

EventSide ContactTracker::SideOf(const ColliderSlot& slot) {
  return {slot.handle, slot.body ? slot.body->handle : Ref<Rigidbody>()};
}

void ContactTracker::Gather(btCollisionDispatcher& dispatcher, std::vector<CapsuleContacts::Touch>& quiet) {
  current.clear();
  toClear.clear();
  const int count = dispatcher.getNumManifolds();
  btPersistentManifold* const* manifolds = dispatcher.getInternalManifoldPointer();
  for (int i = 0; i < count; ++i) {
    if (i + kFarManifolds < count) FetchManifold(manifolds[i + kFarManifolds]);
    if (i + kNearManifolds < count && manifolds[i + kNearManifolds]->getNumContacts() > 0) {
      PrefetchObjectState(manifolds[i + kNearManifolds]->getBody0());
      PrefetchObjectState(manifolds[i + kNearManifolds]->getBody1());
    }
    btPersistentManifold& manifold = *manifolds[i];
    if (manifold.getNumContacts() == 0 || !Tested(manifold)) continue;
    CollectManifold(manifold);
    if (!Responds(*manifold.getBody0(), *manifold.getBody1())) toClear.push_back(&manifold);
  }
  // Tested: a quiet pair was tested in the step, and neither side's activation changes in a step.
  const auto touches = static_cast<std::ptrdiff_t>(quiet.size());
  for (std::ptrdiff_t i = 0; i < touches; ++i) {
    if (i + kFarAhead < touches) {
      PrefetchObjectState(quiet[i + kFarAhead].object0);
      PrefetchObjectState(quiet[i + kFarAhead].object1);
    }
    if (i + kNearAhead < touches) {
      const CapsuleContacts::Touch& ahead = quiet[i + kNearAhead];
      FetchSlot(ColliderAt(*ahead.object0, ahead.index0));
      FetchSlot(ColliderAt(*ahead.object1, ahead.index1));
    }
    const CapsuleContacts::Touch& touch = quiet[i];
    Collect(*touch.object0, *touch.object1, touch.index0, touch.index1, nullptr);
  }
  quiet.clear();
  // Only the tested pairs need sorting: the carried ones come in the order of `previous`, which is
  // sorted, and no pair is both (carried pairs have both sides asleep, tested ones one awake).
  // Most pairs of a resting scene are carried.
  const auto byKey = [](const Pair& x, const Pair& y) { return x.key < y.key; };
  std::sort(current.begin(), current.end(), byKey);
  const auto tested = static_cast<std::ptrdiff_t>(current.size());
  CarrySleepingPairs();
  std::inplace_merge(current.begin(), current.begin() + tested, current.end(), byKey);
  current.erase(std::unique(current.begin(), current.end(),
                            [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                current.end());
  Diff();
  previous.swap(current);
  // Only now, after the enter events copied their points. Nothing between the gathering and here
  // touches a manifold or an activation state, so these are the tested non-responding ones still.
  for (btPersistentManifold* manifold : toClear) manifold->clearManifold();
}

void ContactTracker::CollectManifold(const btPersistentManifold& manifold) {
  for (int p = 0; p < manifold.getNumContacts(); ++p) {
    const btManifoldPoint& point = manifold.getContactPoint(p);
    if (point.getDistance() <= 0)
      Collect(*manifold.getBody0(), *manifold.getBody1(), point.m_index0, point.m_index1, &manifold);
  }
}

void ContactTracker::Collect(const btCollisionObject& object0, const btCollisionObject& object1, int index0,
                             int index1, const btPersistentManifold* manifold) {
  ColliderSlot* first = ColliderAt(object0, index0);
  ColliderSlot* second = ColliderAt(object1, index1);
  if (!first || !second || first == second) return;
  const bool firstLow = first->id < second->id;
  ColliderSlot* low = firstLow ? first : second;
  ColliderSlot* high = firstLow ? second : first;
  // A trigger stands alone, as a collision object without contact response (sync.cpp), and
  // nothing else goes without: the flag is read from the objects, which the pass has at hand,
  // rather than from the colliders.
  const bool trigger = !object0.hasContactResponse() || !object1.hasContactResponse();
  assert(trigger == (low->collider->IsTrigger() || high->collider->IsTrigger()));
  current.push_back({KeyOf(*low, *high), low, high, trigger, manifold, firstLow});
}

// A pair tested in this step is not carried (it is in `current` already, sorted before the carried
// ones are added), so only the pairs of `previous` missing from the tested ones are looked at: on a
// level that moves, few; the rest are matched by key without reading their slots.
void ContactTracker::CarrySleepingPairs() {
  const std::size_t tested = current.size();
  const std::size_t count = previous.size();
  std::size_t match = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Pair& pair = previous[i];
    while (match < tested && current[match].key < pair.key) ++match;
    if (match < tested && current[match].key == pair.key) continue;
    const btCollisionObject* a = CollisionObjectOf(*pair.a);
    const btCollisionObject* b = CollisionObjectOf(*pair.b);
    if (a && b && !a->isActive() && !b->isActive()) {
      Pair carried = pair;
      carried.manifold = nullptr;
      current.push_back(carried);
    }
  }
}

// Walks both sorted lists in step. Previous keys 1, 2, 4 against current 2, 3, 4 queue an exit for
// 1 and an enter for 3; 2 and 4 are in both and queue nothing. An unsorted list would produce
// false exits and enters.
void ContactTracker::Diff() {
  auto before = previous.begin();
  auto now = current.begin();
  while (before != previous.end() || now != current.end()) {
    if (now == current.end() || (before != previous.end() && before->key < now->key)) {
      // There is no trigger exit kind, so a trigger pair ends silently.
      if (!before->trigger)
        pending.push_back({ContactKind::CollisionExit, SideOf(*before->a), SideOf(*before->b), {}});
      ++before;
    } else if (before == previous.end() || now->key < before->key) {
      QueueEnter(*now);
      ++now;
    } else {
      ++before;
      ++now;
    }
  }
}

void ContactTracker::QueueEnter(const Pair& pair) {
  ContactEvent event{pair.trigger ? ContactKind::TriggerEnter : ContactKind::CollisionEnter,
                     SideOf(*pair.a),
                     SideOf(*pair.b),
                     {}};
  // Trigger events carry no points, as OnTriggerEnter receives only the other collider.
  if (pair.manifold && !pair.trigger) {
    const btPersistentManifold& manifold = *pair.manifold;
    for (int p = 0; p < manifold.getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold.getContactPoint(p);
      ColliderSlot* first = ColliderAt(*manifold.getBody0(), point.m_index0);
      ColliderSlot* second = ColliderAt(*manifold.getBody1(), point.m_index1);
      // The manifold may also hold points of other collider pairs on the same two objects; only
      // this pair's points are copied.
      const bool matches =
          pair.aIsBody0 ? (first == pair.a && second == pair.b) : (first == pair.b && second == pair.a);
      if (!matches || point.getDistance() > 0) continue;
      // Bullet's normal points from body 1 toward body 0.
      const glm::vec3 normal = ToGlm(point.m_normalWorldOnB) * (pair.aIsBody0 ? 1.0f : -1.0f);
      // Halfway between the two surfaces: points at heights 0.98 and 1.00 give 0.99.
      const glm::vec3 middle =
          (ToGlm(point.getPositionWorldOnA()) + ToGlm(point.getPositionWorldOnB())) * 0.5f;
      event.contacts.push_back({middle, normal, point.getDistance()});
    }
  }
  pending.push_back(std::move(event));
}

void ContactTracker::Forget(const ColliderSlot& slot) {
  // Call it while the slot is still intact, because SideOf reads its handle and body. Afterwards
  // previous no longer points to the slot, so neither Diff nor CarrySleepingPairs can follow a
  // dead pointer.
  std::erase_if(previous, [&](const Pair& pair) {
    if (pair.a != &slot && pair.b != &slot) return false;
    if (!pair.trigger) pending.push_back({ContactKind::CollisionExit, SideOf(*pair.a), SideOf(*pair.b), {}});
    return true;
  });
}

void ContactTracker::Deliver() {
  for (int round = 0; round < kDeliveryRounds && !pending.empty(); ++round) {
    std::vector<ContactEvent> batch;
    batch.swap(pending);
    for (const ContactEvent& event : batch) {
      DeliverTo(event.a, event.b, event.kind, event.contacts, false, trace);
      DeliverTo(event.b, event.a, event.kind, event.contacts, true, trace);
    }
  }
}

}  // namespace engine::physics_detail
