// engine/core/component: what an object carries, and the behaviour hooks.
//
// Hook order, written once here and pinned by tests/engine/core/lifecycle_test.cpp:
// - Awake: once, the first time the object is active in the hierarchy (at scene load, at
//   creation or AddComponent on an active object, or at the first later activation).
// - OnEnable / OnDisable: each time the component becomes active-and-enabled / stops being so;
//   OnDisable also runs before destruction when it was enabled.
// - Activating an object runs Awake (first time) then OnEnable for each component of the object,
//   in the order they were added, then the same for its newly active descendants in hierarchy
//   (pre-order) order, synchronously inside SetActive. Deactivating runs OnDisable the same way.
// - During a scene build (World::BuildScope) these hooks wait until the build is complete, so
//   every field set by the scene builder is in place when Awake runs.
// - Start: once, before the behaviour's first Update and its first contact, in the start step of
//   the frame (before physics). A behaviour that becomes active during another Start also starts in
//   that step; one that becomes active during Update starts in the next frame, before its physics;
//   one that becomes active in a contact handler starts before its first contact or Update.
// - Update: every frame while active and enabled, in hierarchy order.
// - OnTriggerEnter / OnCollisionEnter / OnCollisionExit: physics contacts (engine/physics),
//   delivered to every behaviour of both objects.
// - OnApplicationPause(true/false): the application goes to the background / comes back.
// - OnDestroy: once, when the destruction takes effect (after OnDisable).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class Object;
class World;
class Collider;    // engine/physics
struct Collision;  // engine/physics
namespace detail {
struct UpdateWalk;
}

class Component : public Referable {
 public:
  Component() = default;
  // A copy has no owner and no lifecycle history; its fields are copied by the derived class.
  Component(const Component& other)
      : Referable(other), enabled(other.enabled), componentKind(other.componentKind) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  Object& GetObject() const { return *owner; }
  World& GetWorld() const { return *worldOfOwner; }
  bool Enabled() const { return enabled; }
  // Runs OnEnable / OnDisable at once when the object is active in the hierarchy.
  void SetEnabled(bool value);
  bool IsActiveAndEnabled() const;

  // Starts a timed routine owned by this component's object (see routine.h).
  void StartRoutine(Routine routine);
  // Calls `call` after `seconds` of scaled game time. The call survives deactivation of the
  // object and is dropped when this component is destroyed. `name` is for the log only.
  void Invoke(std::function<void()> call, double seconds, std::string_view name = "");

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class World;
  friend class Object;
  friend struct detail::UpdateWalk;
  Object* owner = nullptr;
  World* worldOfOwner = nullptr;  // the owner's, kept here so per-frame code reaches it without a call
  bool enabled = true;
  bool awoken = false;
  bool enableNotified = false;  // OnEnable ran and its OnDisable has not yet
  bool destroyed = false;
  bool started = false;
  std::uint16_t componentKind = 0;  // detail::KindId of the concrete type (component_kind.h); in the padding
};

// A component with per-frame work and contact / application hooks.
class Behaviour : public Component {
 public:
  virtual void Update() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}

 private:
  friend class World;
};

}  // namespace engine
