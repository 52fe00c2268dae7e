// engine/core/detail/world_detail: internals shared by the world's translation units.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"

namespace engine {

struct CloneAccess {
  static detail::Anchor* Of(const Referable& target) { return target.anchor; }
};

struct World::RoutineRecord {
  Routine::Handle handle;
  Ref<Object> owner;
  bool running = false;
  bool cancelled = false;  // ended while running; destroyed once it suspends
};

struct World::DelayedCall {
  Ref<Component> owner;
  std::function<void()> call;
  double due = 0;
  std::string name;
};

struct World::PendingDestroy {
  Ref<Object> object;
  double due = 0;
};

namespace detail {

inline Anchor* AnchorOf(const Referable& target) { return CloneAccess::Of(target); }

// Each anchor of a tree being copied paired with its copy's.
using CopyPairs = std::vector<std::pair<Anchor*, Anchor*>>;

// While it lives, each original anchor names its copy's (ref.h), so that the handles copied along
// with the components name the copies; afterwards the originals name no copy, also when a copy
// throws.
class CopyScope {
 public:
  explicit CopyScope(const CopyPairs& copied) : pairs(copied) {
    for (const auto& [original, copy] : pairs) original->copy = copy;
  }
  ~CopyScope() {
    for (const auto& [original, copy] : pairs) original->copy = nullptr;
  }
  CopyScope(const CopyScope&) = delete;
  CopyScope& operator=(const CopyScope&) = delete;

 private:
  const CopyPairs& pairs;
};

template <class Node>
void CollectPreOrder(Node& object, std::vector<Node*>& out) {
  out.push_back(&object);
  for (std::size_t i = 0; i < object.ChildCount(); ++i) CollectPreOrder<Node>(*object.Child(i), out);
}

template <class T>
std::size_t IndexOf(const std::vector<T*>& items, const void* item) {
  return static_cast<std::size_t>(std::find(items.begin(), items.end(), item) - items.begin());
}

}  // namespace detail
}  // namespace engine
