// Step 1 and 2 of simulation.h: Bullet is brought in line with the scene before each step.
#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/prefetch.h"
#include "engine/physics/detail/object_lines.h"
#include "engine/physics/detail/shapes.h"
#include "engine/physics/detail/simulation.h"

namespace engine::physics_detail {
namespace {

// Compound children are compared with a tolerance: they are recomputed from world poses.
constexpr float kChildTolerance = 1e-5f;
// Below Bullet's defaults (0.8 m/s, 1 rad/s), so slow sliding and rolling are not frozen.
constexpr float kSleepLinear = 0.2f;
constexpr float kSleepAngular = 0.2f;

Pose PoseOf(const Object& object) { return {object.Position(), object.Rotation()}; }

btTransform ShapeTransform(const ColliderSlot& slot, const Pose& pose) {
  return ToBt(Pose{pose.position + pose.rotation * slot.centreBuilt, pose.rotation});
}

// Where a compound child sits relative to its body's object, from the two objects' poses.
btTransform ChildTransform(const ColliderSlot& child, const Pose& bodyPose, const Pose& objectPose) {
  const glm::quat toBody = glm::inverse(bodyPose.rotation);
  const glm::vec3 middle = objectPose.position + objectPose.rotation * child.centreBuilt;
  return ToBt(Pose{toBody * (middle - bodyPose.position), toBody * objectPose.rotation});
}

bool Near(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < kChildTolerance * kChildTolerance &&
         std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1) < kChildTolerance;
}

btVector3 Factors(RigidbodyConstraints constraints, RigidbodyConstraints x, RigidbodyConstraints y,
                  RigidbodyConstraints z) {
  return {HasAny(constraints, x) ? 0.0f : 1.0f, HasAny(constraints, y) ? 0.0f : 1.0f,
          HasAny(constraints, z) ? 0.0f : 1.0f};
}

// A fast body is swept between substeps once it moves more than half its thinnest size in one,
// so a launched building does not pass through the ground.
void EnableSweeps(btRigidBody& body, const btCollisionShape& shape) {
  btVector3 low, high;
  shape.getAabb(btTransform::getIdentity(), low, high);
  const btVector3 size = high - low;
  const float thinnest = std::max(std::min({size.x(), size.y(), size.z()}), 0.01f);
  body.setCcdMotionThreshold(0.5f * thinnest);
  body.setCcdSweptSphereRadius(0.4f * thinnest);
}

// Kinematic objects sleep in every step in which they did not move (Bullet leaves their activation
// to us): the pairs they are in keep the state of the last step that tested them, which is still
// right, because nothing moved since. Asleep, Bullet no longer derives their velocity, so it is
// zeroed here: a resting platform must not keep pushing what stands on it.
void SetAwake(btCollisionObject& object, bool awake) {
  if (awake) {
    object.activate(true);
  } else if (object.isActive()) {
    object.forceActivationState(ISLAND_SLEEPING);
    if (auto* body = btRigidBody::upcast(&object)) {
      body->setLinearVelocity(btVector3(0, 0, 0));
      body->setAngularVelocity(btVector3(0, 0, 0));
    }
  }
}

// A trigger's stand-in: a bare collision object, flagged kinematic as a solid one is, so Bullet
// tests its pairs alike; no step touches its activation, which follows SetAwake alone.
std::unique_ptr<btCollisionObject> MakeTriggerObject(btCollisionShape& shape) {
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(&shape);
  object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT |
                            btCollisionObject::CF_NO_CONTACT_RESPONSE);
  return object;
}

std::unique_ptr<btCollisionObject> MakeSolidObject(btCollisionShape& shape) {
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &shape);
  auto object = std::make_unique<btRigidBody>(info);
  object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  return object;
}

// Colliders this far ahead in the list have their object's transform fetched while the current
// one is polled: the loop is bound by those fetches, not by its arithmetic.
constexpr std::size_t kPollAhead = 8;

// The lines the poll reads: the object's dirty flag, parent and position; its rotation; its
// scale; and the activation state of the standalone Bullet object.
void PrefetchPolled(const ColliderSlot& slot) {
  const char* bytes = reinterpret_cast<const char*>(slot.owner);
  __builtin_prefetch(bytes);
  __builtin_prefetch(bytes + 64);
  __builtin_prefetch(bytes + 128);
  if (slot.standalone) {
    __builtin_prefetch(&(slot.standalone->*ObjectFields::kActivation));
    PrefetchLines(&slot.standalone->getWorldTransform(), sizeof(btTransform));
  }
}

// Damping per second as Bullet takes it: a velocity keeps (1 - d) of itself each second.
float Damping(float drag) { return 1 - std::exp(-std::max(drag, 0.0f)); }

// Bodies this far ahead have their slot fetched, and half as far their object's pose (from the
// address in the slot fetched before).
constexpr std::size_t kBodiesAhead = 12;

void PrefetchBody(const std::vector<std::unique_ptr<BodySlot>>& bodies, std::size_t i) {
  const std::size_t count = bodies.size();
  if (i + kBodiesAhead < count) PrefetchLines(bodies[i + kBodiesAhead].get(), sizeof(BodySlot));
  if (i + kBodiesAhead / 2 < count) PrefetchLines(bodies[i + kBodiesAhead / 2]->owner, 128);
}

}  // namespace

bool OwnerFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
  if (!(proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) ||
      !(proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask)) {
    return false;
  }
  auto ownerOf = [](const btBroadphaseProxy* proxy) -> const void* {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object->getUserIndex() == kColliderOwner)
      return static_cast<const ColliderSlot*>(object->getUserPointer())->ownerKey;
    return object->getUserPointer();
  };
  return ownerOf(proxy0) != ownerOf(proxy1);
}

// ---- Colliders

void Simulation::SyncColliders() {
  const std::size_t count = colliders.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (i + 2 * kPollAhead < count) PrefetchLines(colliders[i + 2 * kPollAhead].get(), 128);
    if (i + kPollAhead < count) PrefetchPolled(*colliders[i + kPollAhead]);
    ColliderSlot& slot = *colliders[i];
    const Object& object = *slot.owner;
    const glm::vec3 scale = object.LossyScale();
    const bool shapeStale = !slot.shape || slot.shapeChanged || scale != slot.scaleBuilt;
    if (shapeStale || slot.replace || !slot.placed || object.Parent() != slot.parentSeen) {
      Unplace(slot);
      if (shapeStale) {
        slot.shape = MakeShape(*slot.collider, scale);
        slot.shapeChanged = false;
        slot.scaleBuilt = scale;
        slot.centreBuilt = ScaledCentre(*slot.collider, scale);
      }
      Place(slot);
    } else if (!slot.inCompound) {
      PushStandalone(slot);
    }
  }
}

void Simulation::Place(ColliderSlot& slot) {
  const Object& object = slot.collider->GetObject();
  slot.parentSeen = object.Parent();
  slot.replace = false;
  slot.body = FindBody(object);
  slot.inCompound = slot.body && !slot.collider->IsTrigger();
  slot.ownerKey = slot.body ? static_cast<const void*>(slot.body) : static_cast<const void*>(&object);
  slot.placed = true;
  if (slot.inCompound) {
    slot.body->children.push_back(&slot);
    slot.body->rebuild = true;
  } else {
    AddStandalone(slot);
  }
}

void Simulation::Unplace(ColliderSlot& slot) {
  if (!slot.placed) return;
  if (slot.inCompound && slot.body) {
    std::erase(slot.body->children, &slot);
    // The compound must not keep a shape that may be freed before the rebuild.
    if (slot.body->compound) slot.body->compound->removeChildShape(slot.shape.get());
    slot.body->rebuild = true;
  } else {
    RemoveStandalone(slot);
  }
  slot.placed = false;
  slot.inCompound = false;
  slot.childIndex = -1;
}

void Simulation::AddStandalone(ColliderSlot& slot) {
  const bool trigger = slot.collider->IsTrigger();
  slot.object = trigger ? MakeTriggerObject(*slot.shape) : MakeSolidObject(*slot.shape);
  slot.standalone = slot.object.get();
  btCollisionObject& object = *slot.object;
  object.setUserPointer(&slot);
  object.setUserIndex(kColliderOwner);
  slot.pushed = PoseOf(slot.collider->GetObject());
  object.setWorldTransform(ShapeTransform(slot, slot.pushed));
  object.setInterpolationWorldTransform(object.getWorldTransform());
  if (auto* body = btRigidBody::upcast(&object)) {
    dynamics.addRigidBody(body, GroupOf(slot), MaskOf(slot));
  } else {
    dynamics.addCollisionObject(&object, GroupOf(slot), MaskOf(slot));
  }
  // Awake for its first step, so that whatever it was placed on is found even when neither side
  // moves again (an object enabled and moved in the same frame); from then on it sleeps while its
  // object rests, and two resting colliders never cost a test.
  object.forceActivationState(ACTIVE_TAG);
}

void Simulation::RemoveStandalone(ColliderSlot& slot) {
  if (!slot.object) return;
  dynamics.removeCollisionObject(slot.object.get());
  slot.object.reset();
  slot.standalone = nullptr;
}

void Simulation::PushStandalone(ColliderSlot& slot) {
  const Pose now = PoseOf(*slot.owner);
  const bool moved = now != slot.pushed;
  if (moved) {
    slot.pushed = now;
    slot.standalone->setWorldTransform(ShapeTransform(slot, now));
  }
  SetAwake(*slot.standalone, moved);
}

BodySlot* Simulation::FindBody(const Object& object) const {
  for (const Object* at = &object; at; at = at->Parent()) {
    for (const auto& component : at->Components()) {
      auto* rigidbody = ComponentAs<Rigidbody>(component.get());
      if (rigidbody && rigidbody->slot) return rigidbody->slot;
    }
  }
  return nullptr;
}

// ---- Bodies

void Simulation::SyncBodies(int substeps, float substep) {
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    PrefetchBody(bodies, i);
    BodySlot& body = *bodies[i];
    if (body.rebuild) {
      RebuildBody(body);
    } else {
      if (body.settingsDirty) ApplySettings(body);
      PushBody(body);
    }
    TakePending(body);
    StepOutside(body, substeps, substep);
    if (body.stepForce != glm::vec3(0)) forcedBodies.push_back(&body);
    if (!body.builtKinematic) dynamicBodies.push_back(&body);
  }
}

void Simulation::RebuildBody(BodySlot& body) {
  const Rigidbody& rigidbody = *body.rigidbody;
  const bool kinematic = rigidbody.IsKinematic();
  const bool keepMotion = body.body && !body.builtKinematic && !kinematic;
  const btVector3 linear = keepMotion ? body.body->getLinearVelocity() : btVector3(0, 0, 0);
  const btVector3 angular = keepMotion ? body.body->getAngularVelocity() : btVector3(0, 0, 0);
  if (body.inWorld) dynamics.removeRigidBody(body.body.get());
  body.inWorld = false;
  body.body.reset();

  body.compound = std::make_unique<btCompoundShape>();
  for (std::size_t i = 0; i < body.children.size(); ++i) {
    ColliderSlot& child = *body.children[i];
    child.childIndex = static_cast<int>(i);
    child.childFromBody = PoseOf(rigidbody.GetObject());
    child.childFromObject = PoseOf(*child.owner);
    child.childTransform = ChildTransform(child, child.childFromBody, child.childFromObject);
    body.compound->addChildShape(child.childTransform, child.shape.get());
  }
  btCollisionShape* shape =
      body.children.empty() ? static_cast<btCollisionShape*>(&emptyShape) : body.compound.get();
  btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0 : rigidbody.Mass(), nullptr, shape);
  body.body = std::make_unique<btRigidBody>(info);
  btRigidBody& bullet = *body.body;
  bullet.setUserPointer(&body);
  bullet.setUserIndex(kBodyOwner);
  if (kinematic)
    bullet.setCollisionFlags(bullet.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  body.objectPose = PoseOf(rigidbody.GetObject());
  bullet.setWorldTransform(ToBt(body.objectPose));
  bullet.setInterpolationWorldTransform(bullet.getWorldTransform());
  body.bulletPose = ToPose(bullet.getWorldTransform());
  body.builtKinematic = kinematic;
  body.rebuild = false;

  // A body without solid colliders touches nothing; a dynamic one still moves and takes forces.
  int group = 0;
  int mask = 0;
  for (const ColliderSlot* child : body.children) {
    group |= GroupOf(*child);
    mask |= MaskOf(*child);
  }
  body.inWorld = !(kinematic && body.children.empty());
  if (body.inWorld) dynamics.addRigidBody(&bullet, group, mask);
  body.outside = {.interpolation = body.objectPose};
  ApplySettings(body);
  if (kinematic) {
    // Awake for its first step, as a collider standing alone: a body rebuilt where it rests (made,
    // its colliders changed or moved to another layer) finds what it touches and loses what it no
    // longer does, instead of carrying the pairs of its old shape while both sides sleep.
    bullet.forceActivationState(ACTIVE_TAG);
  } else {
    EnableSweeps(bullet, *shape);
    bullet.setLinearVelocity(linear * bullet.getLinearFactor());
    bullet.setAngularVelocity(angular * bullet.getAngularFactor());
    bullet.forceActivationState(ACTIVE_TAG);
  }
}

void Simulation::ApplySettings(BodySlot& body) {
  body.settingsDirty = false;
  if (body.builtKinematic) return;
  const Rigidbody& rigidbody = *body.rigidbody;
  btRigidBody& bullet = *body.body;
  btVector3 inertia(0, 0, 0);
  if (body.children.empty()) {
    // Like a solid ball of diameter 1: something sensible to turn.
    inertia.setValue(0.1f * rigidbody.Mass(), 0.1f * rigidbody.Mass(), 0.1f * rigidbody.Mass());
  } else {
    body.compound->calculateLocalInertia(rigidbody.Mass(), inertia);
  }
  bullet.setMassProps(rigidbody.Mass(), inertia);
  bullet.updateInertiaTensor();
  const int worldGravity = rigidbody.UseGravity() ? 0 : BT_DISABLE_WORLD_GRAVITY;
  bullet.setFlags((bullet.getFlags() & ~BT_DISABLE_WORLD_GRAVITY) | worldGravity);
  bullet.setGravity(rigidbody.UseGravity() ? ToBt(gravity) : btVector3(0, 0, 0));
  bullet.setDamping(Damping(rigidbody.Drag()), Damping(rigidbody.AngularDrag()));
  const RigidbodyConstraints locks = rigidbody.Constraints();
  using C = RigidbodyConstraints;
  bullet.setLinearFactor(Factors(locks, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ));
  bullet.setAngularFactor(Factors(locks, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ));
  bullet.setLinearVelocity(bullet.getLinearVelocity() * bullet.getLinearFactor());
  bullet.setAngularVelocity(bullet.getAngularVelocity() * bullet.getAngularFactor());
  bullet.setSleepingThresholds(kSleepLinear, kSleepAngular);
  bullet.activate(true);
}

// A child whose two poses are those its transform was last worked out from is skipped: the same
// inputs give the same transform, which is near the kept one (it either is the kept one, or it
// was found near it then).
bool Simulation::UpdateChildren(BodySlot& body) {
  bool moved = false;
  const Pose bodyPose = PoseOf(*body.owner);
  for (ColliderSlot* child : body.children) {
    const Pose objectPose = PoseOf(*child->owner);
    if (bodyPose == child->childFromBody && objectPose == child->childFromObject) continue;
    child->childFromBody = bodyPose;
    child->childFromObject = objectPose;
    const btTransform now = ChildTransform(*child, bodyPose, objectPose);
    if (Near(now, child->childTransform)) continue;
    child->childTransform = now;
    body.compound->updateChildTransform(child->childIndex, now);
    moved = true;
  }
  return moved;
}

void Simulation::PushBody(BodySlot& body) {
  if (!body.inWorld) {
    PushOutsideBody(body);
    return;
  }
  const bool childrenMoved = UpdateChildren(body);
  const Pose now = PoseOf(*body.owner);
  btRigidBody& bullet = *body.body;
  const bool moved = now != body.objectPose;
  if (moved) {
    body.objectPose = now;
    bullet.setWorldTransform(ToBt(now));
    // A kinematic body keeps its last pose as the interpolation pose: Bullet derives its velocity
    // from the two, so it pushes what it runs into. A dynamic one is teleported.
    if (!body.builtKinematic) {
      bullet.setInterpolationWorldTransform(bullet.getWorldTransform());
      body.bulletPose = ToPose(bullet.getWorldTransform());
    }
  }
  if (body.builtKinematic) {
    SetAwake(bullet, moved || childrenMoved);
  } else if (moved || childrenMoved) {
    bullet.activate(true);
  }
}

// A kinematic body out of the world has no children and no Bullet pose to keep: it is awake in a
// frame in which it moved (as SetAwake would have it), and at rest it sleeps with no velocity.
void Simulation::PushOutsideBody(BodySlot& body) {
  const Pose now = PoseOf(*body.owner);
  BodySlot::Outside& outside = body.outside;
  if (now != body.objectPose) {
    body.objectPose = now;
    outside.awake = true;
  } else if (outside.awake) {
    outside.awake = false;
    outside.still = true;
  }
}

}  // namespace engine::physics_detail
