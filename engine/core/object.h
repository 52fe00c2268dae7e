// engine/core/object: scene objects, their hierarchy, transforms and components.
//
// Space: left-handed, +X right, +Y up, +Z forward. An object's forward axis is its local +Z;
// a positive turn about its up axis turns it to the right.
//
// Contract
// - Objects are made and owned by a World (World::CreateObject, World::Instantiate); user code
//   holds Object& for the moment or Ref<Object> across frames.
// - Active in hierarchy = its own flag and every ancestor's. Only such objects are found by tag,
//   run their behaviours and own running routines.
// - Transforms: local position/rotation/scale relative to the parent; world values are computed
//   on demand and cached until something above changes.
// - Components are found on the object (GetComponent) or on it and its nearest ancestor that has
//   one (GetComponentInParent). Components live as long as their object.
#pragma once

#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/component_kind.h"
#include "engine/core/ref.h"

namespace engine {

class World;
using TagId = int;  // interned tag; 0 is "Untagged"

class alignas(64) Object final : public Referable {
 public:
  ~Object() override;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  World& GetWorld() const { return *world; }
  const std::string& Name() const { return name; }
  void SetName(std::string value) { name = std::move(value); }
  const std::string& Tag() const;
  TagId GetTagId() const { return tag; }
  void SetTag(std::string_view value);
  bool CompareTag(std::string_view value) const { return Tag() == value; }

  bool ActiveSelf() const { return activeSelf; }
  bool ActiveInHierarchy() const { return activeInHierarchy; }
  // Runs the enable / disable hooks of the object and its descendants at once (component.h).
  void SetActive(bool value);
  // Requested destruction is pending (World::Destroy); the object still works until then.
  bool DestroyRequested() const { return destroyRequested; }

  // Hierarchy
  Object* Parent() const { return parent; }
  std::size_t ChildCount() const { return children.size(); }
  // nullptr when index is out of range.
  Object* Child(std::size_t index) const;
  // "a/b/c" below this object, by names; nullptr when absent.
  Object* Find(std::string_view path) const;
  // Attaches to a new parent (nullptr: a root). keepWorld keeps the world place; otherwise the
  // local values stay and the world place follows the new parent. Attaching below itself is refused.
  void SetParent(Object* newParent, bool keepWorld = true);
  bool IsDescendantOf(const Object& ancestor) const;
  // Full path of names from the root, "Canvas/Pause/Resume".
  std::string Path() const;
  // The same, telling apart siblings of one name: the n-th (from 0) of a name gets "#n" after it
  // when n > 0 ("HUD/Panels/Task#12/Go"). World::FindIndexed finds the object again.
  std::string IndexedPath() const;

  // Transform, local
  glm::vec3 LocalPosition() const { return parent ? localPosition : worldPosition; }
  glm::quat LocalRotation() const { return parent ? localRotation : worldRotation; }
  glm::vec3 LocalScale() const { return localScale; }
  void SetLocalPosition(glm::vec3 value);
  void SetLocalRotation(glm::quat value);
  void SetLocalScale(glm::vec3 value);

  // Transform, world
  glm::vec3 Position() const;
  glm::quat Rotation() const;
  glm::vec3 LossyScale() const;
  void SetPosition(glm::vec3 value);
  void SetRotation(glm::quat value);
  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
  glm::mat4 LocalToWorld() const;

  // Turns about the object's own axes by Euler angles in degrees (z, then x, then y).
  void Rotate(glm::vec3 eulerDegrees);
  // Moves along the object's own axes (rotation only, not scale).
  void Translate(glm::vec3 localOffset) { SetPosition(Position() + Rotation() * localOffset); }
  // Turns the forward axis toward a world point, keeping `worldUp` up. A point at the object's own
  // position leaves the rotation as it is.
  void LookAt(glm::vec3 point, glm::vec3 worldUp = {0, 1, 0});

  // Components
  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

 private:
  friend class World;
  Object(World& world, std::string name);
  Component& Attach(std::unique_ptr<Component> component);
  // The world cache: a root's world values are its local ones, written in place (a root moved
  // every frame then costs no recomputation); below a root it is recomputed on the next read
  // after anything above changed. A dirty object's descendants are all dirty; a root is never.
  void MarkWorldDirty();
  void MarkChildrenDirty();
  void UpdateWorldCache() const;
  void SetPositionBelowParent(glm::vec3 value);
  // Stores local values as they are (no normalising), wherever this object keeps them.
  void StoreLocal(glm::vec3 position, glm::quat rotation, glm::vec3 scale);
  void ChildrenChanged() { hasChildren = !children.empty(); }

  // What a behaviour's per-frame transform work reads and writes lies on the first cache line
  // (the object is 64-aligned; the handle base takes the first 16 bytes): the flags, the parent,
  // and the world position and rotation. A root's world values are its local ones, so it keeps
  // them there alone and a root moved and turned every frame writes that one line; an object below
  // a parent keeps its local values on the next line and the world ones here as a cache.
  mutable bool worldDirty = false;  // never set on a root
  bool activeSelf = true;
  bool activeInHierarchy = false;  // kept up to date by World
  bool destroyRequested = false;
  bool destroying = false;  // DestroyNow is under way
  bool keptAcrossScenes = false;
  bool hasChildren = false;  // !children.empty(), beside the flags the writers test
  Object* parent = nullptr;
  mutable glm::vec3 worldPosition{0};
  mutable glm::quat worldRotation{1, 0, 0, 0};
  TagId tag = 0;
  glm::vec3 localPosition{0};  // below a parent only
  glm::quat localRotation{1, 0, 0, 0};
  int tagSlot = -1;  // index in the world's active-by-tag list, -1 when not listed
  std::vector<std::unique_ptr<Object>> children;
  glm::vec3 localScale{1};
  mutable glm::vec3 worldScale{1};

  World* world;
  std::string name;
  std::vector<std::unique_ptr<Component>> components;
};

// ---- Transform accessors, here so that per-frame scripts pay no call for them
//
// A clean cache is the rule (a root is never dirty, an object below one is recomputed once after a
// change): the recomputation is marked unlikely so that the compiler keeps the register saves its
// call needs off the path every other read takes.

inline glm::vec3 Object::Position() const {
  if (worldDirty) [[unlikely]]
    UpdateWorldCache();
  return worldPosition;
}

inline glm::quat Object::Rotation() const {
  if (worldDirty) [[unlikely]]
    UpdateWorldCache();
  return worldRotation;
}

inline glm::vec3 Object::LossyScale() const {
  if (worldDirty) [[unlikely]]
    UpdateWorldCache();
  return worldScale;
}

inline void Object::MarkWorldDirty() {
  // An already dirty subtree needs no walk; a root's own world values are always its local ones.
  if (worldDirty) return;
  if (parent) worldDirty = true;
  if (hasChildren) MarkChildrenDirty();
}

inline void Object::SetLocalPosition(glm::vec3 value) {
  if (parent) {
    localPosition = value;
    return MarkWorldDirty();
  }
  worldPosition = value;
  if (hasChildren) MarkChildrenDirty();
}

inline void Object::SetLocalRotation(glm::quat value) {
  if (parent) {
    localRotation = glm::normalize(value);
    return MarkWorldDirty();
  }
  worldRotation = glm::normalize(value);
  if (hasChildren) MarkChildrenDirty();
}

inline void Object::SetLocalScale(glm::vec3 value) {
  localScale = value;
  if (parent) return MarkWorldDirty();
  worldScale = value;
  if (hasChildren) MarkChildrenDirty();
}

inline void Object::SetPosition(glm::vec3 value) {
  if (!parent) return SetLocalPosition(value);
  SetPositionBelowParent(value);
}

inline void Object::SetRotation(glm::quat value) {
  SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * value : value);
}

inline void Object::LookAt(glm::vec3 point, glm::vec3 worldUp) {
  glm::vec3 direction = point - Position();
  if (glm::dot(direction, direction) < 1e-12f) return;
  direction = glm::normalize(direction);
  glm::vec3 up = glm::normalize(worldUp);
  if (std::abs(glm::dot(direction, up)) > 0.9999f) up = glm::vec3(0, 0, 1);
  SetRotation(glm::quatLookAtLH(direction, up));
}

template <class T, class... Args>
T& Object::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent: T must derive from engine::Component");
  static const detail::KindId kind = detail::RegisterKind(detail::KindFor<T>());
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  static_cast<Component&>(*component).componentKind = kind;
  return static_cast<T&>(Attach(std::move(component)));
}

namespace detail {

// Whether components of one concrete type are Ts. dynamic_cast decides it once per type (it
// compares type names, which costs more than the rest of a typical lookup) and the answer is
// remembered by the type's identity in a small direct-mapped table (a clash only asks again);
// every thread keeps its own table.
template <class T>
bool IsA(const Component& component) {
  struct Known {
    const std::type_info* type = nullptr;
    bool isA = false;
  };
  thread_local Known known[64];
  const std::type_info* type = &typeid(component);
  const auto bits = reinterpret_cast<std::uintptr_t>(type);
  Known& entry = known[((bits >> 3) ^ (bits >> 9)) & 63];
  if (entry.type != type) entry = {type, dynamic_cast<const T*>(&component) != nullptr};
  return entry.isA;
}

}  // namespace detail

// The component as a T, or nullptr: dynamic_cast's answer, looked up (detail::IsA).
template <class T>
T* ComponentAs(Component* component) {
  if constexpr (std::is_base_of_v<Component, T>) {
    return component && detail::IsA<T>(*component) ? static_cast<T*>(component) : nullptr;
  } else {
    return dynamic_cast<T*>(component);
  }
}

template <class T>
T* Object::GetComponent() const {
  for (const auto& component : components) {
    if (T* found = ComponentAs<T>(component.get())) return found;
  }
  return nullptr;
}

template <class T>
T* Object::GetComponentInParent() const {
  for (const Object* at = this; at; at = at->parent) {
    if (T* found = at->GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponents() const {
  std::vector<T*> found;
  for (const auto& component : components) {
    if (T* typed = ComponentAs<T>(component.get())) found.push_back(typed);
  }
  return found;
}

}  // namespace engine
