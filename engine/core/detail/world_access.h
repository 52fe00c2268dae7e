// engine/core/detail/world_access: the world's internals that objects, components, routines and
// the physics' contact delivery call. Only engine/core and engine/physics see this header; code
// elsewhere has the world's public interface alone.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/world.h"

namespace engine {

struct WorldAccess {
  // ---- Objects and components (engine/core/object.cpp)
  static std::vector<std::unique_ptr<Object>>& Roots(World& world) { return world.roots; }
  static bool Building(const World& world) { return world.buildDepth > 0; }
  static void ObjectGone(World& world) { --world.objectCount; }
  static void ListTag(World& world, Object& object, bool listed) { world.ListTag(object, listed); }
  static void OnActiveChanged(World& world, Object& object) { world.OnActiveChanged(object); }
  static void SyncComponent(World& world, Component& component) { world.SyncComponent(component); }
  static void MarkOrderDirty(World& world) { world.MarkOrderDirty(); }

  // ---- Routines and delayed calls
  static void StartRoutine(World& world, Component& owner, Routine routine) {
    world.StartRoutine(owner, std::move(routine));
  }
  static void Invoke(World& world, Component& owner, std::function<void()> call, double seconds,
                     std::string_view name) {
    world.Invoke(owner, std::move(call), seconds, name);
  }
  static void ScheduleWake(World& world, Routine::Handle handle, double seconds) {
    world.ScheduleWake(handle, seconds);
  }

  // ---- Systems that hand behaviours anything: the start step first (world.h, frame order 3).
  static void StartPending(World& world) { world.StartPending(); }
};

}  // namespace engine
