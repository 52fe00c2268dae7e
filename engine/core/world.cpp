// Objects, tags, activation and the lifecycle hooks. The frame loop, routines and scenes are in
// world_frame.cpp.
#include "engine/core/world.h"

#include <algorithm>
#include <charconv>

#include "engine/core/detail/world_detail.h"
#include "engine/core/log.h"

namespace engine {

// Tag id 0 is "Untagged". ListTag skips it and FindWithTag turns it away, so its list stays empty;
// the entry is there so that a TagId can index tagNames, activeByTag and firstActiveByTag
// directly.
World::World() {
  tagNames.push_back("Untagged");
  tagIds.emplace("Untagged", 0);
  activeByTag.emplace_back();
  firstActiveByTag.push_back(nullptr);
}

World::~World() {
  // Objects go before systems and services: their OnDisable/OnDestroy may still call them.
  while (!roots.empty()) DestroyNow(*roots.back());
  // The scheduler took ownership of these frames through Routine::Release, so no Routine destroys
  // them any more.
  for (auto& record : routines) {
    if (record.handle) record.handle.destroy();
  }
  routines.clear();
  calls.clear();
  systems.clear();
}

Object& World::CreateObject(std::string name, Object* parent) {
  auto object = std::unique_ptr<Object>(new Object(*this, std::move(name)));
  Object& created = *object;
  created.parent = parent;
  created.worldDirty = parent != nullptr;
  (parent ? parent->children : roots).push_back(std::move(object));
  if (parent) parent->ChildrenChanged();
  ++objectCount;
  // Comes after linking: under an inactive parent the new object stays inactive, whatever its own
  // flag says.
  RefreshActive(created, parent ? parent->activeInHierarchy : true);
  MarkOrderDirty();
  return created;
}

void World::KeepAcrossScenes(Object& object) {
  if (object.parent) {
    log::Warning("CORE", "KeepAcrossScenes: '", object.Path(), "' is not a root; ignored");
    return;
  }
  object.keptAcrossScenes = true;
}

// Tries each root of the first name until one holds the rest: with two roots "a", "a/b" is found
// even if only the second has a "b".
Object* World::Find(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (const auto& root : roots) {
    if (root->name != first) continue;
    if (slash == std::string_view::npos) return root.get();
    if (Object* found = root->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

// Goes down one level per path part and commits to the sibling it picked, without trying others of
// that name. In "a/b#2/c" it passes two children named "b" and enters the third.
Object* World::FindIndexed(std::string_view path) const {
  const std::vector<std::unique_ptr<Object>>* level = &roots;
  Object* at = nullptr;
  while (level) {
    const std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    std::size_t wanted = 0;
    // "name#n": the n-th sibling of that name; a name that merely holds '#' has no digits after it.
    if (const std::size_t hash = part.rfind('#'); hash != std::string_view::npos && hash + 1 < part.size()) {
      const std::string_view digits = part.substr(hash + 1);
      const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), wanted);
      if (error == std::errc() && end == digits.data() + digits.size()) {
        part = part.substr(0, hash);
      } else {
        // For "b#2x" from_chars has stored 2 before it stops at the x. The whole part is then the
        // name, and the count must return to 0 to match its first bearer.
        wanted = 0;
      }
    }
    Object* next = nullptr;
    for (const auto& child : *level) {
      if (child->name != part) continue;
      // Starting from 2, the matches see 2, 1 and 0, and the third is taken. The wrap below zero
      // does no harm, as the loop ends there.
      if (wanted-- == 0) {
        next = child.get();
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
    if (slash == std::string_view::npos) return at;
    path = path.substr(slash + 1);
    level = &at->children;
  }
  return at;
}

// ---- Tags

TagId World::InternTag(std::string_view tag) {
  if (auto found = tagIds.find(std::string(tag)); found != tagIds.end()) return found->second;
  // The new id is the length before the push, so the name and both index arrays must grow
  // together.
  const TagId id = static_cast<TagId>(tagNames.size());
  tagNames.emplace_back(tag);
  tagIds.emplace(std::string(tag), id);
  activeByTag.emplace_back();
  firstActiveByTag.push_back(nullptr);
  return id;
}

// The id must come from InternTag, as it is not checked. The reference points into tagNames, which
// may move when another tag is added.
const std::string& World::TagName(TagId tag) const { return tagNames[static_cast<std::size_t>(tag)]; }

Object* World::FindWithTag(std::string_view tag) const {
  auto found = tagIds.find(std::string(tag));
  return found == tagIds.end() ? nullptr : FindWithTag(found->second);
}

// Keeps activeByTag in step with one object's state; tagSlot is its place in the list, or -1, so
// repeated calls change nothing. The slot belongs to the list of the current tag, so a listed
// object must be unlisted before its tag changes.
void World::ListTag(Object& object, bool listed) {
  if (object.tag == 0) return;
  auto& list = activeByTag[static_cast<std::size_t>(object.tag)];
  if (listed && object.tagSlot < 0) {
    object.tagSlot = static_cast<int>(list.size());
    list.push_back(&object);
  } else if (!listed && object.tagSlot >= 0) {
    // Removal fills the gap with the last entry: taking A out of [A, B, C] leaves [C, B], so
    // FindWithTag now gives C. The list is not in creation order.
    Object* moved = list.back();
    list[static_cast<std::size_t>(object.tagSlot)] = moved;
    moved->tagSlot = object.tagSlot;
    list.pop_back();
    // Must follow the move: when the object is itself the last entry, the line that updates the
    // moved slot has just written to it.
    object.tagSlot = -1;
  }
  firstActiveByTag[static_cast<std::size_t>(object.tag)] = list.empty() ? nullptr : list.front();
}

// ---- Activation

void World::RefreshActive(Object& object, bool parentActive) {
  const bool active = parentActive && object.activeSelf && !object.destroying;
  // Descendants depend on this object only through this flag, so if it is unchanged they are
  // already right.
  if (active == object.activeInHierarchy) return;
  object.activeInHierarchy = active;
  ListTag(object, active);
  for (auto& child : object.children) RefreshActive(*child, active);
}

void World::OnActiveChanged(Object& object) {
  const bool wasActive = object.activeInHierarchy;
  RefreshActive(object, object.parent ? object.parent->activeInHierarchy : true);
  // Under an inactive parent, switching the object's own flag changes nothing, and no hook runs.
  if (wasActive == object.activeInHierarchy) return;
  // Outside a build, syncing the subtree marks the order for each behaviour it turns on or off;
  // objects of props and effects carry none, and a level toggles them all the time.
  if (buildDepth > 0) MarkOrderDirty();
  // Routines are cancelled before SyncHierarchy runs the OnDisable hooks.
  if (!object.activeInHierarchy) CancelRoutinesOf(object, true);
  SyncHierarchy(object);
}

void World::SyncHierarchy(Object& object) {
  // During a build nothing wakes; the outermost BuildScope syncs from the roots when it ends.
  if (buildDepth > 0) return;
  // Hooks may change the tree, so walk a snapshot; syncing is idempotent, so an object synced
  // again by a nested activation is harmless.
  std::vector<Object*> snapshot;
  detail::CollectPreOrder(object, snapshot);
  for (Object* at : snapshot) {
    // By index with the size read anew, since a hook may attach components to this object and move
    // the vector's storage.
    for (std::size_t i = 0; i < at->components.size(); ++i) SyncComponent(*at->components[i]);
  }
}

void World::SyncComponent(Component& component) {
  if (buildDepth > 0 || component.destroyed) return;
  Object& owner = *component.owner;
  if (owner.activeInHierarchy && !component.awoken) {
    // Set before the hook, like enableNotified below, so a nested sync started by the hook does
    // not call it twice. Awake needs only an active object; the component may be disabled.
    component.awoken = true;
    component.Awake();
  }
  // Read after Awake, which may have switched the component or its object off.
  const bool shouldBeEnabled = component.IsActiveAndEnabled();
  // The order lists behaviours only: a renderer or collider turned on or off leaves it as it is.
  const bool inOrder = ComponentAs<Behaviour>(&component) != nullptr;
  if (shouldBeEnabled && !component.enableNotified) {
    component.enableNotified = true;
    startsPending = startsPending || !component.started;
    if (inOrder) MarkOrderDirty();
    component.OnEnable();
  } else if (!shouldBeEnabled && component.enableNotified) {
    component.enableNotified = false;
    if (inOrder) MarkOrderDirty();
    component.OnDisable();
  }
}

World::BuildScope::~BuildScope() {
  // Only the outermost scope wakes objects; inner ones just lower the depth.
  if (--world.buildDepth > 0) return;
  std::vector<Object*> rootSnapshot;
  for (auto& root : world.roots) rootSnapshot.push_back(root.get());
  for (Object* root : rootSnapshot) world.SyncHierarchy(*root);
}

// ---- Copies

Object& World::Instantiate(const Object& original, Object* parent) {
  // Holds back the hooks until the copy is complete. Outside another build they run as this
  // function returns, before the caller has the reference.
  BuildScope scope(*this);
  detail::CopyPairs copied;
  std::vector<detail::Anchor*> placeholders;
  std::vector<const Object*> originals;
  // Parents come before their children, so each parent's copy exists when looked up. For A holding
  // B holding C, the copy of C finds B at index 1 and hangs under copies[1].
  detail::CollectPreOrder<const Object>(original, originals);

  // Every copied object exists before any component is copied, and every copied component has
  // an anchor waiting for it, so handles between them remap whatever their order.
  std::vector<Object*> copies;
  for (const Object* from : originals) {
    Object* copyParent = from == &original ? parent : copies[detail::IndexOf(originals, from->parent)];
    Object& copy = CreateObject(from->name, copyParent);
    copy.tag = from->tag;
    copy.activeSelf = from->activeSelf;
    copy.StoreLocal(from->LocalPosition(), from->LocalRotation(), from->localScale);
    copies.push_back(&copy);
    copied.emplace_back(detail::AnchorOf(*from), detail::AnchorOf(copy));
    for (const auto& component : from->components) {
      // The count of 1 belongs to placeholders. The Referable copy constructor later adopts this
      // anchor and points it at the new component; if that component is skipped, the target stays
      // null and handles remapped to it read empty.
      auto* anchor = new detail::Anchor{nullptr, 1};
      placeholders.push_back(anchor);
      copied.emplace_back(detail::AnchorOf(*component), anchor);
    }
  }
  Object& root = *copies.front();
  // The local values copied above are relative to the original's parent, so the root's world place
  // is set again under the new one.
  root.SetPosition(original.Position());
  root.SetRotation(original.Rotation());

  {
    // Limited to this block: once it ends, copying a handle to the original names the original
    // again.
    const detail::CopyScope copying(copied);
    for (std::size_t i = 0; i < originals.size(); ++i) {
      for (const auto& owned : originals[i]->components) {
        const Component& component = *owned;
        const detail::ComponentCloner cloner = detail::KindOf(component.componentKind).cloner;
        if (!cloner) {
          log::Warning("CORE", "Instantiate: a component of '", originals[i]->Path(),
                       "' cannot be copied; skipped");
          continue;
        }
        copies[i]->Attach(std::unique_ptr<Component>(cloner(component)));
      }
    }
  }
  for (detail::Anchor* anchor : placeholders) detail::Release(anchor);
  // Tags and active flags were copied behind RefreshActive's back: derive the state afresh.
  for (Object* copy : copies) {
    ListTag(*copy, false);
    // Without the reset, RefreshActive would stop at an object whose flag already matched, and its
    // copied tag would not be listed.
    copy->activeInHierarchy = false;
  }
  RefreshActive(root, parent ? parent->activeInHierarchy : true);
  return root;
}

// ---- Destruction

void World::Destroy(Object& object, double delaySeconds) {
  // Due in game time, with a negative delay counted as 0. At game time 5, a delay of 3 is due at
  // 8; a second request with delay 1 moves it to 6.
  const double due = time.gameTime + std::max(0.0, delaySeconds);
  for (auto& pending : pendingDestroys) {
    if (pending.object == &object) {
      pending.due = std::min(pending.due, due);
      return;
    }
  }
  // Held as a Ref, so the entry reads empty if the object goes earlier, for instance along with
  // its parent.
  pendingDestroys.push_back({Ref<Object>(object), due});
  if (delaySeconds <= 0) object.destroyRequested = true;
}

// Two passes over the subtree, so every OnDisable comes before the first OnDestroy, while all the
// objects still exist.
void World::NotifyDestroy(Object& object) {
  std::vector<Object*> snapshot;
  detail::CollectPreOrder(object, snapshot);
  for (Object* at : snapshot) {
    for (std::size_t i = 0; i < at->components.size(); ++i) {
      Component& component = *at->components[i];
      if (component.enableNotified) {
        component.enableNotified = false;
        component.OnDisable();
      }
    }
  }
  for (Object* at : snapshot) {
    for (std::size_t i = 0; i < at->components.size(); ++i) {
      Component& component = *at->components[i];
      if (component.destroyed) continue;
      // From here SyncComponent ignores the component, so hooks cannot enable it again. OnDestroy
      // goes only to components that had their Awake.
      component.destroyed = true;
      if (component.awoken) component.OnDestroy();
    }
  }
}

void World::DestroyNow(Object& object) {
  // A hook run below may ask for the same object again; the flag ends that nested call.
  if (object.destroying) return;
  object.destroying = true;
  NotifyDestroy(object);
  CancelRoutinesOf(object, false);
  // Takes the subtree out of the tag index before its memory goes, or FindWithTag could return a
  // freed object.
  RefreshActive(object, false);
  MarkOrderDirty();
  // Looked up after the hooks, which may have changed the tree.
  auto& siblings = object.parent ? object.parent->children : roots;
  auto at = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
  if (at == siblings.end()) return;
  // Taken out of the list before it is destroyed, so destructors meet a sibling list that no
  // longer holds it.
  std::unique_ptr<Object> doomed = std::move(*at);
  siblings.erase(at);
  if (object.parent) object.parent->ChildrenChanged();
  doomed.reset();
}

}  // namespace engine
