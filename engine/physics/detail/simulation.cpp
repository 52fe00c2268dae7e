// Registration of components and the step (order in simulation.h). Placement is in sync.cpp.
#include "engine/physics/detail/simulation.h"

#include <LinearMath/btTransformUtil.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"

namespace engine::physics_detail {
namespace {

// Substeps are at most this long, so fast things do not tunnel more than at 60 steps a second.
constexpr float kMaxSubstep = 1.0f / 60.0f;

// Removes element `index` of a slot list by moving the last one into its place.
template <class Slot>
void SwapRemove(std::vector<std::unique_ptr<Slot>>& slots, std::size_t index) {
  if (index + 1 != slots.size()) {
    slots[index] = std::move(slots.back());
    slots[index]->index = index;
  }
  slots.pop_back();
}

bool IsLayer(int layer, const char* operation) {
  if (IsLayerIndex(layer)) return true;
  log::Warning("PHYSICS", operation, ": ", layer, " is not a layer (0 to ", PhysicsWorld::kLayers - 1, ")");
  return false;
}

}  // namespace

// Bullet fills its pools of contact manifolds and pair algorithms up front, 4,096 of each by
// default (4.4 MB resident); a level meets a few hundred at once, and past a pool's end Bullet
// allocates from the heap, so smaller pools change nothing but the memory kept.
btDefaultCollisionConstructionInfo Simulation::PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 1024;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
  return info;
}

Simulation::Simulation() {
  layersMet.fill(~std::uint32_t{0});
  capsuleContacts.RegisterWith(dispatcher);
  // Bounds stretched ahead of a moving object (by half its size) let the tree update far less
  // often for walkers that move a few centimetres a step: measured 1.6 -> 0.95 ms a step with
  // 2,000 walkers (bench/physics). Deferring the pair search to one pass measured slower.
  broadphase.setVelocityPrediction(0.5f);
  dynamics.setGravity(ToBt(gravity));
  // Asleep objects did not move: their bounds stay as they were.
  dynamics.setForceUpdateAllAabbs(false);
  dynamics.getPairCache()->setOverlapFilterCallback(&filter);
}

Simulation::~Simulation() {
  for (auto& slot : colliders) {
    if (slot->object) dynamics.removeCollisionObject(slot->object.get());
    slot->collider->slot = nullptr;
  }
  for (auto& body : bodies) {
    if (body->inWorld) dynamics.removeRigidBody(body->body.get());
    body->rigidbody->slot = nullptr;
  }
}

// ---- Registration

void Simulation::Register(Collider& collider) {
  if (collider.slot) return;
  auto slot = std::make_unique<ColliderSlot>();
  slot->simulation = this;
  slot->collider = &collider;
  slot->owner = &collider.GetObject();
  slot->handle = Ref<Collider>(collider);
  slot->id = nextId++;
  slot->index = colliders.size();
  collider.slot = slot.get();
  colliders.push_back(std::move(slot));
}

void Simulation::Unregister(Collider& collider) {
  ColliderSlot* slot = collider.slot;
  if (!slot) return;
  contacts.Forget(*slot);
  Unplace(*slot);
  collider.slot = nullptr;
  SwapRemove(colliders, slot->index);
}

void Simulation::Register(Rigidbody& rigidbody) {
  if (rigidbody.slot) return;
  auto body = std::make_unique<BodySlot>();
  body->simulation = this;
  body->rigidbody = &rigidbody;
  body->owner = &rigidbody.GetObject();
  body->handle = Ref<Rigidbody>(rigidbody);
  body->index = bodies.size();
  rigidbody.slot = body.get();
  bodies.push_back(std::move(body));
  ReplaceBelow(rigidbody.GetObject());
}

void Simulation::Unregister(Rigidbody& rigidbody) {
  BodySlot* body = rigidbody.slot;
  if (!body) return;
  // Its colliders go back to standing alone (or to a body further up) before the next step.
  for (auto& slot : colliders) {
    if (slot->body != body) continue;
    if (!slot->inCompound) RemoveStandalone(*slot);
    slot->placed = false;
    slot->inCompound = false;
    slot->body = nullptr;
  }
  if (body->inWorld) dynamics.removeRigidBody(body->body.get());
  rigidbody.slot = nullptr;
  SwapRemove(bodies, body->index);
}

void Simulation::ReplaceBelow(const Object& object) {
  for (Collider* collider : object.GetComponents<Collider>()) {
    if (collider->slot) collider->slot->replace = true;
  }
  for (std::size_t i = 0; i < object.ChildCount(); ++i) ReplaceBelow(*object.Child(i));
}

void Simulation::Adopt(Object& object) {
  for (const auto& component : object.Components()) {
    if (!component->IsActiveAndEnabled()) continue;
    if (auto* collider = dynamic_cast<Collider*>(component.get())) Register(*collider);
    if (auto* rigidbody = dynamic_cast<Rigidbody*>(component.get())) Register(*rigidbody);
  }
  for (std::size_t i = 0; i < object.ChildCount(); ++i) Adopt(*object.Child(i));
}

// ---- The step

void Simulation::Step(World& world) {
  if (!adopted) {
    adopted = true;
    for (const auto& root : world.Roots()) Adopt(*root);
  }
  const float dt = world.GetTime().scaledDeltaTime;
  if (!(dt > 0)) return;  // frozen: nothing moves, nothing is reported

  const int substeps = std::max(1, static_cast<int>(std::ceil(dt / kMaxSubstep - 1e-3f)));
  const float substep = dt / static_cast<float>(substeps);
  SyncColliders();
  SyncBodies(substeps, substep);
  capsuleContacts.SetSingleStep(substeps == 1);
  for (int i = 0; i < substeps; ++i) {
    ApplyForces();
    dynamics.stepSimulation(substep, 0);
    ++steps;
  }
  WriteBack();
  forcedBodies.clear();
  dynamicBodies.clear();
  contacts.Gather(dispatcher, capsuleContacts.Touches());
  contacts.Deliver();
}

void Simulation::TakePending(BodySlot& body) {
  if (!body.inputPending) {
    body.stepForce = glm::vec3(0);  // as taking the zeros the component holds
    return;
  }
  body.inputPending = false;
  Rigidbody& rigidbody = *body.rigidbody;
  const glm::vec3 velocityChange = std::exchange(rigidbody.pendingVelocityChange, glm::vec3(0));
  body.stepForce = std::exchange(rigidbody.pendingForce, glm::vec3(0));
  const bool velocitySet = std::exchange(rigidbody.velocitySet, false);
  const bool angularSet = std::exchange(rigidbody.angularVelocitySet, false);
  if (body.builtKinematic) {
    body.stepForce = glm::vec3(0);
    return;
  }
  btRigidBody& bullet = *body.body;
  if (velocitySet) bullet.setLinearVelocity(ToBt(rigidbody.setVelocity) * bullet.getLinearFactor());
  if (angularSet) bullet.setAngularVelocity(ToBt(rigidbody.setAngularVelocity) * bullet.getAngularFactor());
  if (velocityChange != glm::vec3(0)) {
    bullet.setLinearVelocity(bullet.getLinearVelocity() + ToBt(velocityChange) * bullet.getLinearFactor());
  }
  if (velocitySet || angularSet || velocityChange != glm::vec3(0) || body.stepForce != glm::vec3(0)) {
    bullet.activate(true);
  }
}

void Simulation::ApplyForces() {
  for (BodySlot* body : forcedBodies) body->body->applyCentralForce(ToBt(body->stepForce));
}

// What Bullet's steps would do to a kinematic body in its world, for one kept out of it: an awake
// body's velocity follows from its pose before and after each substep, so after the first the
// two are the same. Nothing in the step reads or changes what this works from, so the substeps are
// taken here at once. Bullet would also put a body to sleep after 2 s below its sleeping speeds,
// but a body that moved is woken before each step (PushBody) and a frame is at most 0.25 s, so that
// never comes. The velocity itself is worked out when it is read (LinearVelocityOf).
void Simulation::StepOutside(BodySlot& body, int substeps, float substep) {
  BodySlot::Outside& outside = body.outside;
  if (btFuzzyZero(substep)) return;  // as Bullet's step, which then does nothing
  if (body.inWorld || !body.body || !outside.awake) return;
  outside.from = substeps == 1 ? outside.interpolation : body.objectPose;
  outside.to = body.objectPose;
  outside.substep = substep;
  outside.still = false;
  outside.interpolation = body.objectPose;
}

namespace {

struct Velocities {
  btVector3 linear{0, 0, 0};
  btVector3 angular{0, 0, 0};
};

Velocities VelocitiesOf(const BodySlot& body) {
  Velocities out;
  if (!body.body) return out;
  if (body.inWorld) return {body.body->getLinearVelocity(), body.body->getAngularVelocity()};
  const BodySlot::Outside& outside = body.outside;
  if (outside.still) return out;
  // As btRigidBody::saveKinematicState works it out, from the same transforms.
  btTransformUtil::calculateVelocity(ToBt(outside.from), ToBt(outside.to), outside.substep, out.linear,
                                     out.angular);
  return out;
}

}  // namespace

btVector3 LinearVelocityOf(const BodySlot& body) { return VelocitiesOf(body).linear; }
btVector3 AngularVelocityOf(const BodySlot& body) { return VelocitiesOf(body).angular; }

void Simulation::WriteBack() {
  for (BodySlot* dynamic : dynamicBodies) {
    BodySlot& body = *dynamic;
    const Pose now = ToPose(body.body->getWorldTransform());
    if (now == body.bulletPose) continue;
    body.bulletPose = now;
    Object& object = body.rigidbody->GetObject();
    object.SetPosition(now.position);
    object.SetRotation(now.rotation);
    // As the object reports it, so that only a change by the game reads as a teleport.
    body.objectPose = {object.Position(), object.Rotation()};
  }
}

// ---- Settings and figures

void Simulation::SetGravity(glm::vec3 value) {
  if (!Finite(value)) {
    log::Warning("PHYSICS", "SetGravity: not a finite vector; gravity stays as it was");
    return;
  }
  gravity = value;
  dynamics.setGravity(ToBt(gravity));
  for (auto& body : bodies) body->settingsDirty = true;
}

void Simulation::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!IsLayer(a, "IgnoreLayerCollision") || !IsLayer(b, "IgnoreLayerCollision")) return;
  if (IgnoresLayers(a, b) == ignore) return;
  const auto bitA = std::uint32_t{1} << a;
  const auto bitB = std::uint32_t{1} << b;
  layersMet[a] = ignore ? layersMet[a] & ~bitB : layersMet[a] | bitB;
  layersMet[b] = ignore ? layersMet[b] & ~bitA : layersMet[b] | bitA;
  // Every collider takes its new mask: the pairs that may no longer meet go, the others come back.
  for (auto& slot : colliders) slot->replace = true;
}

bool Simulation::IgnoresLayers(int a, int b) const {
  if (!IsLayerIndex(a) || !IsLayerIndex(b)) return false;
  return !(layersMet[a] >> b & 1u);
}

int Simulation::GroupOf(const ColliderSlot& slot) const {
  return static_cast<int>(std::uint32_t{1} << slot.collider->Layer());
}

int Simulation::MaskOf(const ColliderSlot& slot) const {
  return static_cast<int>(layersMet[slot.collider->Layer()]);
}

PhysicsWorld::Stats Simulation::GetStats() const {
  return {colliders.size(), bodies.size(), contacts.TouchingCount(), steps};
}

}  // namespace engine::physics_detail
