// engine/physics: colliders, rigid bodies and contact events (Bullet underneath, never visible here).
//
// Setting up
//   world.AddSystem(std::make_unique<engine::PhysicsWorld>());   // before or after the scene is built
//   auto& box = object.AddComponent<engine::BoxCollider>();      // size 1, centre 0, solid
//   auto& body = object.AddComponent<engine::Rigidbody>();       // mass 1, gravity on, dynamic
//
// What the game may rely on
// - A collider takes part while it is active and enabled (Component::SetEnabled, Object::SetActive).
//   Disabling it, deactivating its object or destroying it leaves all its contacts: solid ones end
//   with OnCollisionExit on both sides, trigger ones end silently. It makes no new contacts.
// - Shapes are measured in the collider object's local axes and scaled by its lossy scale (a box by
//   each axis, a sphere by the largest axis, a capsule's radius by the larger of X and Z and its
//   height by Y). Capsules lie along local Y; their height includes both caps.
// - A collider belongs to the nearest enabled Rigidbody on its object or an ancestor (its attached
//   body). A collider without one is moved from its object's world transform before each step: it
//   is kinematic, so an object the game moves by setting its position still makes contacts.
// - A dynamic Rigidbody writes its world position and rotation back to its object after each step.
//   Setting the object's position or rotation directly moves (teleports) the body; its velocity stays.
// - A kinematic Rigidbody follows its object like a collider without a body, and pushes dynamic ones.
// - Each frame of scaled time dt > 0 is simulated in equal substeps of at most 1/60 s; at time scale 0
//   nothing moves and no event is delivered (events that are due wait for the next step).
// - Events, after the step and after Start, before Update (frame order in world.h):
//   OnTriggerEnter(other) once when two colliders begin to overlap and either is a trigger;
//   OnCollisionEnter / OnCollisionExit once when solid contact (penetration, not mere closeness)
//   between two colliders begins / ends. Each goes to every active and enabled Behaviour on the
//   collider's object and, when different, on its attached Rigidbody's object; both sides get one.
// - Handlers may do anything (disable colliders, deactivate, destroy or reparent objects, add
//   components, switch bodies kinematic): the events of a step are gathered first, then delivered;
//   a call is skipped when its receiver stopped being active and enabled or the other collider is
//   gone. A contact that ends because a collider went away reports its exit in the same delivery
//   (when a handler took it away) or at the next step. An exit is not delivered to a side whose
//   other collider was destroyed meanwhile (nothing is left to name), so a handler never sees a
//   dangling Collider; Destroy takes effect at the end of the frame, so this is the usual case for
//   a collider destroyed from game code.
// - Colliders of one owner never meet: the colliders of one Rigidbody, or of one object without one.
// - Layers: each collider is on one of 32 layers (0 by default), and two colliders meet only when
//   the world lets their layers meet (PhysicsWorld::IgnoreLayerCollision; all do by default).
//   Bullet sees a rigid body whole, so a body's solid colliders meet what any of them meets: keep
//   them on one layer. Pairs that may not meet are never made, so they cost nothing.
// - Sleeping: a collider without a dynamic body is awake in the first step after it is placed (so
//   it finds what it was placed on), then sleeps in every step in which its object did not move.
//   Two sleeping colliders neither find nor lose contacts with each other,
//   so scenery against scenery costs nothing and reports nothing, and a contact whose two sides
//   stopped moving simply lasts. Dynamic bodies sleep once they have been at rest for 2 seconds.
//
// - No contact reaches a behaviour before its Start: the frame runs the start step before the
//   physics stage (world.h), and the delivery runs it again before each call, so a behaviour that
//   wakes inside a trigger (at a scene load, in Update, in an earlier handler) gets Start first,
//   then OnTriggerEnter. A behaviour woken by a handler may therefore start in the middle of a
//   delivery, still before Update.
//
// Undefined: a shape size that is zero, negative or not finite is clamped to a small positive size.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;

namespace physics_detail {
struct ColliderSlot;
struct BodySlot;
class Simulation;
}  // namespace physics_detail

// ---- Contacts

struct ContactPoint {
  glm::vec3 point{0};    // world position, midway between the two surfaces
  glm::vec3 normal{0};   // unit world direction from the other collider toward the receiver
  float separation = 0;  // negative while the shapes overlap
};

// What OnCollisionEnter / OnCollisionExit receive: always about the OTHER side of the contact.
struct Collision {
  Collider* collider = nullptr;    // the other collider; never null inside a handler
  Rigidbody* rigidbody = nullptr;  // the other collider's attached body, or null
  // Points of the contact as it began (enter only; an exit has none).
  std::vector<ContactPoint> contacts;

  Collider& GetCollider() const { return *collider; }
  // The other collider's object: its tag, name and ancestors.
  Object& GetObject() const;
  Rigidbody* GetRigidbody() const { return rigidbody; }
};

// ---- Colliders

class Collider : public Component {
 public:
  enum class Shape { Box, Sphere, Capsule };

  Collider(const Collider& other);
  ~Collider() override;

  Shape GetShape() const { return shape; }
  // A trigger reports overlaps (OnTriggerEnter) and pushes nothing.
  bool IsTrigger() const { return trigger; }
  void SetTrigger(bool value);
  // Offset of the shape's middle from the object's origin, in local axes (scaled with the object).
  glm::vec3 Centre() const { return centre; }
  void SetCentre(glm::vec3 value);

  // The nearest enabled Rigidbody on this object or an ancestor, or null.
  Rigidbody* AttachedRigidbody() const;

  // Collision layer, 0 to 31; a value outside is refused with a warning. A change takes effect at
  // the next step, as if the collider had been disabled and enabled again.
  int Layer() const { return layer; }
  void SetLayer(int value);

 protected:
  explicit Collider(Shape kind) : shape(kind) {}
  // Size parameters changed: the shape is rebuilt before the next step.
  void ShapeChanged();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class physics_detail::Simulation;
  Shape shape;
  bool trigger = false;
  int layer = 0;
  glm::vec3 centre{0};
  std::uint32_t revision = 0;                    // bumped by every change the Bullet shape must follow
  physics_detail::ColliderSlot* slot = nullptr;  // set while registered with a PhysicsWorld
};

class BoxCollider final : public Collider {
 public:
  BoxCollider() : Collider(Shape::Box) {}
  explicit BoxCollider(glm::vec3 size, glm::vec3 centre = glm::vec3(0));
  // Full edge lengths in local axes (default 1, 1, 1).
  glm::vec3 Size() const { return size; }
  void SetSize(glm::vec3 value);

 private:
  glm::vec3 size{1};
};

class SphereCollider final : public Collider {
 public:
  SphereCollider() : Collider(Shape::Sphere) {}
  explicit SphereCollider(float radius, glm::vec3 centre = glm::vec3(0));
  float Radius() const { return radius; }  // default 0.5
  void SetRadius(float value);

 private:
  float radius = 0.5f;
};

class CapsuleCollider final : public Collider {
 public:
  CapsuleCollider() : Collider(Shape::Capsule) {}
  explicit CapsuleCollider(float radius, float height, glm::vec3 centre = glm::vec3(0));
  float Radius() const { return radius; }  // default 0.5
  // End to end along local Y, caps included (default 2); below 2 * radius it is a sphere.
  float Height() const { return height; }
  void SetRadius(float value);
  void SetHeight(float value);

 private:
  float radius = 0.5f;
  float height = 2.0f;
};

// ---- Rigid bodies

enum class ForceMode {
  Force,           // newtons, applied over the next frame's step (mass matters)
  Acceleration,    // m/s^2, applied over the next frame's step (mass ignored)
  Impulse,         // N*s, applied at once: velocity += impulse / mass
  VelocityChange,  // m/s, applied at once (mass ignored)
};

// Per-axis locks in world axes, combined with |.
enum class RigidbodyConstraints : std::uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePositionAll = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotationAll = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePositionAll | FreezeRotationAll,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
  return (set & flags) != RigidbodyConstraints::None;
}

// A body moved by physics (dynamic) or by its object's transform (kinematic). Its colliders are the
// ones on its object and descendants that have no nearer Rigidbody; triggers among them still
// follow their own objects. A body without solid colliders still falls and takes forces.
// Every setter may be called at any time, also from a contact handler; it takes effect at the
// next step (reads reflect it at once).
class Rigidbody final : public Component {
 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  // Kilograms, default 1; values that are not positive and finite are refused with a warning.
  float Mass() const { return mass; }
  void SetMass(float value);
  bool IsKinematic() const { return kinematic; }
  // Kinematic to dynamic starts the body at rest where its object is; the reverse stops it.
  void SetKinematic(bool value);
  bool UseGravity() const { return useGravity; }
  void SetUseGravity(bool value);
  RigidbodyConstraints Constraints() const { return constraints; }
  // Locked axes keep their position / rotation: their velocity is zeroed and forces skip them.
  void SetConstraints(RigidbodyConstraints value);
  // Linear and angular damping per second (defaults 0 and 0.05).
  float Drag() const { return drag; }
  void SetDrag(float value);
  float AngularDrag() const { return angularDrag; }
  void SetAngularDrag(float value);

  // World axes. Ignored on a kinematic body. Impulses made before the next step add up.
  void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
  // World velocity in m/s, including impulses not yet stepped (kinematic: as moved last step).
  glm::vec3 Velocity() const;
  void SetVelocity(glm::vec3 value);
  glm::vec3 AngularVelocity() const;  // radians per second, world axes
  void SetAngularVelocity(glm::vec3 value);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class physics_detail::Simulation;
  void SettingsChanged();
  void InputChanged();  // an impulse, force or velocity waits for the next step

  float mass = 1;
  bool kinematic = false;
  bool useGravity = true;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  float drag = 0;
  float angularDrag = 0.05f;
  // Waiting for the next step (per frame): velocity change from impulses, force from forces.
  glm::vec3 pendingVelocityChange{0};
  glm::vec3 pendingForce{0};
  bool velocitySet = false;  // SetVelocity since the last step: `setVelocity` replaces the body's
  glm::vec3 setVelocity{0};
  bool angularVelocitySet = false;
  glm::vec3 setAngularVelocity{0};
  physics_detail::BodySlot* slot = nullptr;  // set while registered with a PhysicsWorld
};

// ---- The system

// Steps the simulation in the physics stage of each frame and delivers the contact events.
// Owned by the World (AddSystem); found with world.GetServices().physics.
class PhysicsWorld final : public System {
 public:
  // The services slot World::AddSystem fills with it.
  static constexpr PhysicsWorld* Services::*kServiceSlot = &Services::physics;
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void RunStage(Stage stage, World& world) override;

  glm::vec3 Gravity() const;  // default (0, -9.81, 0)
  void SetGravity(glm::vec3 value);

  static constexpr int kLayers = 32;
  // Whether colliders on layers a and b (either order, a == b allowed) may meet; all may by
  // default. Ignoring ends their contacts at the next step as if the colliders had gone away
  // (solid ones with OnCollisionExit); allowing again lets them be found anew. Setting a layer
  // outside 0 to 31 is refused with a warning; reading one gives false.
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;

  // Figures for tests and benchmarks.
  struct Stats {
    std::size_t colliders = 0;      // registered (active and enabled)
    std::size_t bodies = 0;         // registered rigid bodies
    std::size_t touchingPairs = 0;  // collider pairs in contact after the last step
    std::uint64_t steps = 0;        // substeps simulated so far
  };
  Stats GetStats() const;

  // Each contact handler call as it is about to be made, for tests that pin the order and timing
  // of contact events; an empty function stops it. The trace must not change the world.
  struct ContactCall {
    enum class Kind { TriggerEnter, CollisionEnter, CollisionExit };
    Kind kind = Kind::CollisionEnter;
    const Behaviour* receiver = nullptr;
    const Collider* other = nullptr;
    std::size_t points = 0;  // contact points handed over (enter only)
  };
  void SetContactTrace(std::function<void(const ContactCall&)> trace);

  // Used by Collider and Rigidbody. A simulation that has stepped and holds nothing any more (the
  // moment between two scenes) is replaced by a fresh one with the same gravity, layers and trace:
  // Bullet's broadphase tree, pair cache and ids keep a history, and a level must play the same
  // whatever was played before it (a replay starts it in a new world).
  physics_detail::Simulation& GetSimulation();

 private:
  std::unique_ptr<physics_detail::Simulation> simulation;
  std::function<void(const ContactCall&)> trace;
};

}  // namespace engine
