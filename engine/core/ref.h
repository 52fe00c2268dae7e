// engine/core/ref: handles to objects and components that read empty once their target is gone.
//
// Contract
// - Ref<T> names a Referable (an Object or a Component). Get() is the target, or nullptr once the
//   target was destroyed (its memory freed at the end of the frame of its destruction).
// - Copying a Ref is cheap (a non-atomic count); handles are main-thread only.
// - Two handles are equal when they name the same target, also after it is gone.
// - While an object tree is being copied (World::Instantiate), handles copied along with the copied
//   components are remapped: a handle to something inside the copied tree names the copy. The
//   mapping travels with the handles themselves (each anchor of the tree being copied names its
//   copy's for the length of the copy), not through any state of the process.
#pragma once

#include <cassert>
#include <concepts>
#include <cstddef>
#include <cstdint>

#include "engine/core/pool.h"

namespace engine {

class Referable;

namespace detail {

// The shared cell between a target and its handles. It outlives the target while handles remain.
// Anchors are made with every target and read on every handle access: they come from the pool.
struct Anchor {
  Referable* target = nullptr;
  std::uint32_t refs = 0;
  // Only while World::Instantiate copies the components of a tree that holds the target: the
  // anchor of the target's copy, so that a handle copied then names the copy.
  Anchor* copy = nullptr;
  static void* operator new(std::size_t size) { return PoolAllocate(size, alignof(Anchor)); }
  static void operator delete(void* block, std::size_t size) noexcept {
    PoolFree(block, size, alignof(Anchor));
  }
};

inline void Retain(Anchor* anchor) {
  if (anchor) ++anchor->refs;
}
inline void Release(Anchor* anchor) {
  if (anchor && --anchor->refs == 0) delete anchor;
}

// The anchor a handle copied now names: the copy's while its target's tree is being copied.
inline Anchor* CopiedAs(Anchor* anchor) { return anchor && anchor->copy ? anchor->copy : anchor; }

}  // namespace detail

// Base of everything a Ref can name; objects and components are allocated from the pool.
class Referable : public detail::Pooled {
 public:
  Referable() : anchor(new detail::Anchor{this, 1}) {}
  // A copy is a new target: it gets its own anchor (the one prepared for it while a tree is copied).
  Referable(const Referable& other) {
    detail::Anchor* prepared = detail::CopiedAs(other.anchor);
    if (prepared != other.anchor) {
      anchor = prepared;
      detail::Retain(anchor);
      anchor->target = this;
    } else {
      anchor = new detail::Anchor{this, 1};
    }
  }
  Referable& operator=(const Referable&) { return *this; }
  virtual ~Referable() {
    anchor->target = nullptr;
    detail::Release(anchor);
  }

 private:
  template <class>
  friend class Ref;
  friend struct CloneAccess;
  detail::Anchor* anchor;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : anchor(target ? AnchorOf(target) : nullptr) { detail::Retain(anchor); }
  Ref(T& target) : Ref(&target) {}
  template <class U>
  requires std::derived_from<U, T> Ref(const Ref<U>& other) : anchor(other.anchor) { detail::Retain(anchor); }
  Ref(const Ref& other) : anchor(detail::CopiedAs(other.anchor)) { detail::Retain(anchor); }
  Ref(Ref&& other) noexcept : anchor(other.anchor) { other.anchor = nullptr; }
  Ref& operator=(Ref other) noexcept {
    std::swap(anchor, other.anchor);
    return *this;
  }
  ~Ref() { detail::Release(anchor); }

  T* Get() const { return anchor && anchor->target ? static_cast<T*>(anchor->target) : nullptr; }
  T* operator->() const {
    T* target = Get();
    assert(target && "Ref: dereferenced an empty handle; test it first");
    return target;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  void Reset() { *this = Ref(); }

  template <class U>
  bool operator==(const Ref<U>& other) const {
    return anchor == other.anchor;
  }
  bool operator==(const T* target) const { return Get() == target; }

 private:
  template <class>
  friend class Ref;
  static detail::Anchor* AnchorOf(const Referable* target) { return target->anchor; }
  detail::Anchor* anchor = nullptr;
};

}  // namespace engine
