/*
 * Checks the slots through which a world offers its services, and which of the world's functions
 * outside code can call. The first part runs: systems are added to a world and its slots are read
 * back. The second part is settled by the compiler: each concept asks whether one call on the
 * world is allowed, and the assertions at the end fix the answers, so a change of access breaks
 * the build.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/world.h"
#include "engine/physics/physics.h"

namespace {

// A system of a class that names no services slot.
struct Unslotted : engine::System {
  void RunStage(Stage, engine::World&) override {}
};

// Names each slot by hand, so a slot added to Services has to be added here too, or these tests
// will not notice when it is filled.
bool AllEmpty(const engine::Services& s) {
  return !s.input && !s.ui && !s.physics && !s.animation && !s.audio && !s.sceneRender && !s.application &&
         !s.quality && !s.settings && !s.clock && !s.ads && !s.analytics && !s.consent && !s.game;
}

TEST(WorldServices, ANewWorldHasEverySlotEmpty) {
  const engine::World world;
  EXPECT_TRUE(AllEmpty(world.GetServices()));
}

TEST(WorldServices, AddSystemFillsTheSlotItsClassNamesAndNoOther) {
  engine::World world;
  world.AddSystem(std::make_unique<Unslotted>());
  EXPECT_TRUE(AllEmpty(world.GetServices())) << "a system without a slot is found by nothing";
  // The world takes ownership and returns a reference to the system as its own type, so the slot
  // can be compared with it by address.
  engine::PhysicsWorld& added = world.AddSystem(std::make_unique<engine::PhysicsWorld>());
  EXPECT_EQ(world.GetServices().physics, &added);
  // With this slot cleared, all must be empty again, which shows that physics was the only one
  // filled.
  world.GetServices().physics = nullptr;
  EXPECT_TRUE(AllEmpty(world.GetServices()));
}

// The internals objects, components, routines and the physics call are the world's own: code
// outside engine/core cannot name them. Each concept is false only while the call is inaccessible.
template <class W>
concept ReachesStartRoutine = requires(W& w, engine::Component& c) {
  // Access is part of what a requires expression tests, so a private call gives false and not an
  // error. That works only because the world's type is a template parameter. The arguments must
  // keep matching the real function, since a mismatch gives false as well.
  w.StartRoutine(c, std::declval<engine::Routine>());
};
template <class W>
concept ReachesInvoke = requires(W& w, engine::Component& c) {
  w.Invoke(c, std::function<void()>(), 0.0, "");
};
template <class W>
concept ReachesScheduleWake = requires(W& w) {
  // Nothing in a requires expression is run, so the empty handle is never scheduled.
  w.ScheduleWake(engine::Routine::Handle(), 0.0);
};
template <class W>
concept ReachesSyncHierarchy = requires(W& w, engine::Object& o) {
  w.SyncHierarchy(o);
};
template <class W>
concept ReachesSyncComponent = requires(W& w, engine::Component& c) {
  w.SyncComponent(c);
};
template <class W>
concept ReachesOnActiveChanged = requires(W& w, engine::Object& o) {
  w.OnActiveChanged(o);
};
template <class W>
concept ReachesMarkOrderDirty = requires(W& w) {
  w.MarkOrderDirty();
};
template <class W>
concept ReachesStartPending = requires(W& w) {
  w.StartPending();
};
template <class W>
concept ReachesActiveBehaviours = requires(W& w) {
  w.ActiveBehaviours();
};

// Fails to compile as soon as the call can be made from here, which happens if the function
// becomes public.
static_assert(!ReachesStartRoutine<engine::World>);
static_assert(!ReachesInvoke<engine::World>);
static_assert(!ReachesScheduleWake<engine::World>);
static_assert(!ReachesSyncHierarchy<engine::World>);
static_assert(!ReachesSyncComponent<engine::World>);
static_assert(!ReachesOnActiveChanged<engine::World>);
static_assert(!ReachesMarkOrderDirty<engine::World>);
static_assert(!ReachesStartPending<engine::World>);
// The one of them that is a query stays public.
static_assert(ReachesActiveBehaviours<engine::World>);

}  // namespace
