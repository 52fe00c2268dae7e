/*
 * Keeps a tree of scene objects consistent while it is renamed, re-parented, switched on and off
 * and moved. Each parent owns its children and the world owns the roots, so re-parenting moves
 * ownership from one list to another. Local values are what a child stores; its world values are a
 * cache that writes mark dirty down the tree and reads rebuild up the tree. Changes that affect
 * tag lists, ordering or running components are passed on to the world through WorldAccess.
 */
#include "engine/core/object.h"

#include <algorithm>

#include "engine/core/detail/world_access.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// Divides per axis, but leaves an axis undivided where the divisor is nearly zero: 6 by 2 gives 3,
// 6 by 0 stays 6. A parent flattened on one axis therefore puts no infinity or NaN into a child's
// local values.
glm::vec3 SafeDivide(glm::vec3 value, glm::vec3 by) {
  auto part = [](float v, float b) { return std::abs(b) < 1e-8f ? v : v / b; };
  return {part(value.x, by.x), part(value.y, by.y), part(value.z, by.z)};
}

}  // namespace

Object::Object(World& w, std::string n) : world(&w), name(std::move(n)) {}

// The explicit clears matter: left to member destruction, components, declared last, would go
// before children.
Object::~Object() {
  // Children and components go first so that nothing below reads a half-destroyed parent.
  children.clear();
  components.clear();
  if (tagSlot >= 0) WorldAccess::ListTag(*world, *this, false);
  WorldAccess::ObjectGone(*world);
}

const std::string& Object::Tag() const { return world->TagName(tag); }

void Object::SetTag(std::string_view value) {
  const TagId newTag = world->InternTag(value);
  if (newTag == tag) return;
  // Delisted while `tag` still holds the old value, then listed again only if active, as the lists
  // hold active objects only.
  WorldAccess::ListTag(*world, *this, false);
  tag = newTag;
  if (activeInHierarchy) WorldAccess::ListTag(*world, *this, true);
}

void Object::SetActive(bool value) {
  if (activeSelf == value) return;
  activeSelf = value;
  WorldAccess::OnActiveChanged(*world, *this);
}

Object* Object::Child(std::size_t index) const {
  return index < children.size() ? children[index].get() : nullptr;
}

// The first child with a matching name is taken at each step, with no backtracking into a later
// namesake. An empty path returns this object.
Object* Object::Find(std::string_view path) const {
  const Object* at = this;
  while (!path.empty() && at) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Object* next = nullptr;
    for (const auto& child : at->children) {
      if (child->name == part) {
        next = child.get();
        break;
      }
    }
    at = next;
    // Without the npos case, npos + 1 would wrap to 0 and the last part would be searched for
    // forever.
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Object*>(at);
}

bool Object::IsDescendantOf(const Object& ancestor) const {
  for (const Object* at = parent; at; at = at->parent) {
    if (at == &ancestor) return true;
  }
  return false;
}

std::string Object::Path() const { return parent ? parent->Path() + "/" + name : name; }

// Counts only same-named siblings ahead of this one, so the third "Task" becomes "Task#2" and the
// first stays "Task".
std::string Object::IndexedPath() const {
  const auto& siblings = parent ? parent->children : world->Roots();
  std::size_t before = 0;
  for (const auto& sibling : siblings) {
    if (sibling.get() == this) break;
    if (sibling->name == name) ++before;
  }
  std::string part = before == 0 ? name : name + "#" + std::to_string(before);
  return parent ? parent->IndexedPath() + "/" + part : part;
}

void Object::SetParent(Object* newParent, bool keepWorld) {
  if (newParent == parent) return;
  // A cycle would make the parent walks and Path() endless. IsDescendantOf does not count the
  // object itself, hence the separate test.
  if (newParent == this || (newParent && newParent->IsDescendantOf(*this))) {
    log::Error("CORE", "SetParent: '", Path(), "' cannot be attached below itself");
    return;
  }
  // World values are read before relinking, since afterwards they would be computed from the new
  // parent.
  const glm::vec3 position = Position();
  const glm::quat rotation = Rotation();
  const glm::vec3 scale = LossyScale();
  glm::vec3 keptPosition = LocalPosition();
  glm::quat keptRotation = LocalRotation();
  glm::vec3 keptScale = localScale;

  auto& from = parent ? parent->children : WorldAccess::Roots(*world);
  auto at = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
  // Ownership is taken out first, so that erase destroys an empty pointer and not this object.
  std::unique_ptr<Object> self = std::move(*at);
  from.erase(at);
  if (parent) parent->ChildrenChanged();
  parent = newParent;
  (parent ? parent->children : WorldAccess::Roots(*world)).push_back(std::move(self));
  if (parent) parent->ChildrenChanged();
  // Only a root can keep this flag; gaining a parent clears it.
  keptAcrossScenes = keptAcrossScenes && !parent;

  if (keepWorld) {
    const glm::quat parentRotation = parent ? parent->Rotation() : glm::quat(1, 0, 0, 0);
    const glm::vec3 parentPosition = parent ? parent->Position() : glm::vec3(0);
    const glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1);
    keptRotation = glm::normalize(glm::inverse(parentRotation) * rotation);
    // Undoes the parent's translation, rotation and scale in that order: world x 10 below an
    // unrotated parent at 4 with scale 2 gives local x 3.
    keptPosition = SafeDivide(glm::inverse(parentRotation) * (position - parentPosition), parentScale);
    keptScale = SafeDivide(scale, parentScale);
  }
  StoreLocal(keptPosition, keptRotation, keptScale);
  WorldAccess::MarkOrderDirty(*world);
  WorldAccess::OnActiveChanged(*world, *this);
}

void Object::StoreLocal(glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
  localScale = scale;
  if (parent) {
    localPosition = position;
    localRotation = rotation;
    worldDirty = false;  // so that the mark below reaches the descendants
    MarkWorldDirty();
    return;
  }
  worldPosition = position;
  worldRotation = rotation;
  worldScale = scale;
  // A former child may still be dirty here, and a root must never be.
  worldDirty = false;
  if (hasChildren) MarkChildrenDirty();
}

void Object::MarkChildrenDirty() {
  for (auto& child : children) child->MarkWorldDirty();
}

// Recurses up to the first clean ancestor or the root, then composes on the way back: parent x 4,
// scale 2 and local x 3 give 10.
void Object::UpdateWorldCache() const {
  if (!worldDirty || !parent) return;
  parent->UpdateWorldCache();
  worldRotation = parent->worldRotation * localRotation;
  worldScale = parent->worldScale * localScale;
  worldPosition = parent->worldPosition + parent->worldRotation * (parent->worldScale * localPosition);
  worldDirty = false;
}

void Object::SetPositionBelowParent(glm::vec3 value) {
  SetLocalPosition(
      SafeDivide(glm::inverse(parent->Rotation()) * (value - parent->Position()), parent->LossyScale()));
}

glm::mat4 Object::LocalToWorld() const {
  UpdateWorldCache();
  glm::mat4 matrix = glm::mat4_cast(worldRotation);
  matrix[0] *= worldScale.x;
  matrix[1] *= worldScale.y;
  matrix[2] *= worldScale.z;
  matrix[3] = glm::vec4(worldPosition, 1);
  return matrix;
}

void Object::Rotate(glm::vec3 eulerDegrees) {
  const glm::vec3 r = glm::radians(eulerDegrees);
  const glm::quat turn = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  // Multiplying on the right turns about the object's own axes.
  SetLocalRotation(LocalRotation() * turn);
}

Component& Object::Attach(std::unique_ptr<Component> component) {
  Component& added = *component;
  // Owner and world are set before SyncComponent is handed the component.
  added.owner = this;
  added.worldOfOwner = world;
  components.push_back(std::move(component));
  WorldAccess::MarkOrderDirty(*world);
  if (!WorldAccess::Building(*world)) WorldAccess::SyncComponent(*world, added);
  return added;
}

// ---- Component

bool Component::IsActiveAndEnabled() const {
  return enabled && !destroyed && owner && owner->ActiveInHierarchy();
}

void Component::SetEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  // Before attachment only the flag is stored; Attach does the syncing later.
  if (!owner) return;
  WorldAccess::MarkOrderDirty(owner->GetWorld());
  WorldAccess::SyncComponent(owner->GetWorld(), *this);
}

void Component::StartRoutine(Routine routine) {
  WorldAccess::StartRoutine(GetWorld(), *this, std::move(routine));
}

void Component::Invoke(std::function<void()> call, double seconds, std::string_view name) {
  WorldAccess::Invoke(GetWorld(), *this, std::move(call), seconds, name);
}

}  // namespace engine
