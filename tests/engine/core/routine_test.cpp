/*
 * Checks how routines and delayed calls follow game time and the life of the object that started
 * them. A Counter runs a coroutine that waits, marks and repeats, while the tests advance the
 * world by whole frames and read the marks. Time scale, holds, deactivation and destruction are
 * each applied between a start and the moment it would be due, to see whether the wait stands
 * still, goes on or ends. The world, one object and its Counter are made anew for each test.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "tests/support/log_capture.h"
#include "tests/support/recorder.h"

namespace {

// Counts how far its routine got; the routine waits `step` seconds between marks.
struct Counter : engine::Behaviour {
  int marks = 0;
  bool destructed = false;
  // Lives in the coroutine's frame, so its destructor runs both when the routine finishes and when
  // it is ended at a wait. It writes through a pointer, so the Counter must outlive the routine.
  struct Guard {
    bool* flag;
    ~Guard() { *flag = true; }
  };
  engine::Routine Count(double step, int times) {
    Guard guard{&destructed};
    for (int i = 0; i < times; ++i) {
      co_await engine::Wait(step);
      ++marks;
    }
  }
};

// The object and its Counter are owned by the world. `world` must be declared first, because the
// two references are initialised from it.
struct Routines : ::testing::Test {
  engine::World world;
  engine::Object& object = world.CreateObject("object");
  Counter& counter = object.AddComponent<Counter>();
};

TEST_F(Routines, WaitResumesOnTheFrameTheGameTimeIsReached) {
  counter.StartRoutine(counter.Count(3.0, 1));
  // Three seconds are 180 frames at 60 a second, so after 179 the wait must still be on.
  test::RunFrames(world, 179);
  EXPECT_EQ(counter.marks, 0);
  test::RunFrames(world, 1);
  EXPECT_EQ(counter.marks, 1);
  EXPECT_TRUE(counter.destructed);
}

TEST_F(Routines, TimeScaleZeroFreezesWaitsAndTheyGoOnAfter) {
  counter.StartRoutine(counter.Count(1.0, 1));
  test::RunSeconds(world, 0.5);
  world.SetTimeScale(0);
  test::RunSeconds(world, 10);
  EXPECT_EQ(counter.marks, 0);
  world.SetTimeScale(1);
  // The frozen ten seconds do not count: 0.5 + 0.45 is still short of the one second, and the next
  // 0.1 passes it.
  test::RunSeconds(world, 0.45);
  EXPECT_EQ(counter.marks, 0);
  test::RunSeconds(world, 0.1);
  EXPECT_EQ(counter.marks, 1);
}

// A hold stands waits and delayed calls still like time scale 0, while the scale keeps its value
// and the holder's own clock runs; two holds end with the second End, and a pause during a hold
// stays a pause after it.
TEST_F(Routines, AHoldFreezesGameTimeButNotTheScaleOrTheHoldersClock) {
  int calls = 0;
  counter.StartRoutine(counter.Count(1.0, 1));
  counter.Invoke([&] { ++calls; }, 1.0, "Tick");
  test::RunSeconds(world, 0.5);
  world.BeginTimeHold();
  world.BeginTimeHold();
  double heldClock = 0;
  // 600 frames are ten seconds, which the unheld clock must add up to while the scaled delta stays
  // 0.
  for (int frame = 0; frame < 600; ++frame) {
    test::RunFrames(world, 1);
    heldClock += world.GetTime().unheldDeltaTime;
  }
  EXPECT_EQ(counter.marks, 0);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(world.GetTime().held);
  EXPECT_EQ(world.GetTime().scaledDeltaTime, 0.0f);
  EXPECT_EQ(world.GetTime().timeScale, 1.0f);
  EXPECT_NEAR(heldClock, 10.0, 1e-3);
  world.SetTimeScale(0);
  // Holds are counted, so the first End leaves one on. Only after the second does the scale of 0,
  // set in the meantime, take over.
  world.EndTimeHold();
  test::RunSeconds(world, 1);
  EXPECT_TRUE(world.GetTime().held) << "one hold is still on";
  world.EndTimeHold();
  test::RunSeconds(world, 1);
  EXPECT_FALSE(world.GetTime().held);
  EXPECT_EQ(counter.marks, 0) << "the pause set during the hold still holds";
  world.SetTimeScale(1);
  // With the 0.5 seconds from before the hold, this makes 1.05, just past the second that both
  // were waiting for.
  test::RunSeconds(world, 0.55);
  EXPECT_EQ(counter.marks, 1);
  EXPECT_EQ(calls, 1);
}

TEST_F(Routines, DeactivationEndsRoutinesButNotDelayedCalls) {
  int calls = 0;
  counter.StartRoutine(counter.Count(1.0, 5));
  counter.Invoke([&] { ++calls; }, 1.0, "Tick");
  object.SetActive(false);
  // True before any further frame, so the routine had already run to its first wait, and
  // SetActive(false) ended it at once.
  EXPECT_TRUE(counter.destructed);
  test::RunSeconds(world, 2);
  EXPECT_EQ(counter.marks, 0);
  // The delayed call came due after one second, while the object was still inactive.
  EXPECT_EQ(calls, 1);
  object.SetActive(true);
  test::RunSeconds(world, 2);
  EXPECT_EQ(counter.marks, 0) << "a reactivated object does not resume its ended routines";
}

TEST_F(Routines, DestructionEndsRoutinesAndDelayedCalls) {
  int calls = 0;
  counter.StartRoutine(counter.Count(1.0, 5));
  counter.Invoke([&] { ++calls; }, 1.0);
  world.Destroy(object);
  test::RunSeconds(world, 3);
  EXPECT_EQ(calls, 0);
}

TEST_F(Routines, RoutineThatDeactivatesItsOwnObjectEndsSafely) {
  struct SelfHider : engine::Behaviour {
    int after = 0;
    engine::Routine Run() {
      co_await engine::Wait(0.5);
      GetObject().SetActive(false);
      ++after;  // the current step finishes; nothing after the next co_await runs
      co_await engine::Wait(0.5);
      ++after;
    }
  };
  auto& hider = world.CreateObject("hider").AddComponent<SelfHider>();
  hider.StartRoutine(hider.Run());
  test::RunSeconds(world, 2);
  // Only the first increment counts: the routine is ended when it reaches its second wait.
  EXPECT_EQ(hider.after, 1);
}

TEST_F(Routines, ParallelRunsOfOneRoutineEachFinish) {
  counter.StartRoutine(counter.Count(1.0, 1));
  test::RunSeconds(world, 0.5);
  counter.StartRoutine(counter.Count(1.0, 1));
  // The first run is due at 1.0 and the second, started at 0.5, at 1.5. The clock stands at 1.1
  // here and at 1.6 after the next step, so each finishes on its own.
  test::RunSeconds(world, 0.6);
  EXPECT_EQ(counter.marks, 1);
  test::RunSeconds(world, 0.5);
  EXPECT_EQ(counter.marks, 2);
}

TEST_F(Routines, StartingOnAnInactiveObjectDoesNothing) {
  object.SetActive(false);
  const test::QuietLog quiet;
  counter.StartRoutine(counter.Count(0.1, 1));
  test::RunSeconds(world, 1);
  EXPECT_EQ(counter.marks, 0);
}

}  // namespace
