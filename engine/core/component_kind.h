// engine/core/component_kind: what is known once per concrete component type, for every
// component of that type: how one is copied (World::Instantiate) and how a run of them is updated.
//
// Contract
// - Object::AddComponent<T> registers T on its first use (from any thread) and stamps each new T
//   with its kind; a copy keeps its original's kind, since it is of the same type.
// - Kind 0 is "unknown": such a component cannot be copied and is updated through the virtual call.
//   It is what a component gets when the table is full (an error in the log, once).
// - A run updater walks part of the world's update order whose behaviours are all of its type. It
//   calls T's own Update directly where T makes it public (the compiler can then build one loop of
//   the script, with nothing dispatched per behaviour), otherwise through the virtual call. Either
//   way each behaviour is skipped unless it has started and is enabled and active right now.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/core/component.h"

namespace engine::detail {

using KindId = std::uint16_t;
using ComponentCloner = Component* (*)(const Component&);
// Updates order[from, to); `order` holds `size` entries, so the walk may fetch ahead past `to`.
using UpdateRun = void (*)(Behaviour* const* order, std::size_t from, std::size_t to, std::size_t size);

struct ComponentKind {
  ComponentCloner cloner = nullptr;  // nullptr: cannot be copied
  UpdateRun update = nullptr;        // nullptr: not a behaviour
};

// The new kind's id, or 0 when the table is full.
KindId RegisterKind(ComponentKind kind);
// The record of a registered kind; kind 0 has neither a cloner nor a run updater.
const ComponentKind& KindOf(KindId id);

struct UpdateWalk {
  // How many behaviours ahead the walk fetches (their objects half as far): behaviours and objects
  // are separate allocations, and a walk that waits on memory for each costs more than its calls.
  static constexpr std::size_t kAhead = 8;

  static bool Due(const Behaviour& behaviour) { return behaviour.started && behaviour.enableNotified; }
  static const Object* OwnerOf(const Behaviour& behaviour) { return behaviour.owner; }

  template <class T>
  static constexpr bool kDirect = !std::is_same_v<T, Behaviour> && requires(T & item) {
    item.T::Update();
  };

  template <class T>
  static void Run(Behaviour* const* order, std::size_t from, std::size_t to, std::size_t size) {
    for (std::size_t i = from; i < to; ++i) {
      if (i + kAhead < size) __builtin_prefetch(order[i + kAhead]);
      if (i + kAhead / 2 < size) __builtin_prefetch(OwnerOf(*order[i + kAhead / 2]));
      Behaviour& behaviour = *order[i];
      if (!Due(behaviour)) continue;
      // The run holds only behaviours made as T, so T's Update is the one the virtual call finds.
      if constexpr (kDirect<T>) {
        static_cast<T&>(behaviour).T::Update();
      } else {
        behaviour.Update();
      }
    }
  }
};

template <class T>
ComponentKind KindFor() {
  ComponentKind kind;
  if constexpr (std::is_copy_constructible_v<T>) {
    kind.cloner = [](const Component& original) -> Component* {
      return new T(static_cast<const T&>(original));
    };
  }
  if constexpr (std::is_base_of_v<Behaviour, T>) {
    if constexpr (requires(Behaviour * item) { static_cast<T*>(item); }) {
      kind.update = &UpdateWalk::Run<T>;
    } else {
      kind.update = &UpdateWalk::Run<Behaviour>;
    }
  }
  return kind;
}

}  // namespace engine::detail
