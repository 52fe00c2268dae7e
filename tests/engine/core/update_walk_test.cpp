// The update step walks runs of one behaviour type at a time; these pin that it still calls each
// behaviour's own Update, in hierarchy order, and only while it is started, enabled and active.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "tests/support/recorder.h"

using test::Journal;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

struct Noted : engine::Behaviour {
  Journal* journal = nullptr;
  std::string label;
  std::function<void()> then;
  void Update() override {
    journal->push_back(label);
    if (then) then();
  }
};
// Overrides a type that has a run of its own.
struct Louder : Noted {
  void Update() override { journal->push_back(label + "!"); }
};
// Keeps Update out of reach, so its run goes through the virtual call.
class Hidden : public Noted {
  void Update() override { journal->push_back(label + "?"); }
};
// Has no Update of its own: the empty one.
struct Silent : engine::Behaviour {};

struct UpdateWalk : ::testing::Test {
  Journal journal;
  engine::World world;

  template <class T = Noted>
  T& Add(engine::Object& object, std::string label) {
    T& added = object.AddComponent<T>();
    added.journal = &journal;
    added.label = std::move(label);
    return added;
  }
};

TEST_F(UpdateWalk, MixedTypesRunTheirOwnUpdateInHierarchyOrder) {
  engine::Object& a = world.CreateObject("a");
  Add(a, "a1");
  Add<Louder>(a, "a2");
  a.AddComponent<Silent>();
  Add(a, "a3");
  engine::Object& child = world.CreateObject("child", &a);
  Add<Hidden>(child, "c1");
  Add<Hidden>(child, "c2");
  Add(child, "c3");
  engine::Object& b = world.CreateObject("b");
  Add<Louder>(b, "b1");
  Add(b, "b2");

  const Journal expected{"a1", "a2!", "a3", "c1?", "c2?", "c3", "b1!", "b2"};
  for (int frame = 0; frame < 2; ++frame) {
    journal.clear();
    world.Frame(test::kStep);
    EXPECT_THAT(journal, ElementsAreArray(expected)) << "frame " << frame;
  }
}

TEST_F(UpdateWalk, WhatAnUpdateStopsOrAddsIsSkippedInTheSameFrame) {
  struct Case {
    const char* name;
    std::function<void(engine::World&, engine::Object& next, Noted& nextScript)> act;
    Journal secondFrame;
  };
  // A destroyed object still runs this frame (its destruction is due at the end); the others are
  // skipped from the moment they stop, and an added behaviour waits for its Start.
  const std::vector<Case> cases{
      {"deactivated",
       [](engine::World&, engine::Object& next, Noted&) { next.SetActive(false); },
       {"first", "last"}},
      {"disabled",
       [](engine::World&, engine::Object&, Noted& script) { script.SetEnabled(false); },
       {"first", "last"}},
      {"destroyed",
       [](engine::World& w, engine::Object& next, Noted&) { w.Destroy(next); },
       {"first", "next", "last"}},
      {"added",
       [this](engine::World&, engine::Object& next, Noted&) { Add(next, "added"); },
       {"first", "next", "last"}},
  };
  for (const Case& c : cases) {
    engine::World w;
    Noted& firstScript = Add(w.CreateObject("first"), "first");
    engine::Object& second = w.CreateObject("next");
    Noted& nextScript = Add(second, "next");
    Add(w.CreateObject("last"), "last");
    w.Frame(test::kStep);
    journal.clear();
    firstScript.then = [&] { c.act(w, second, nextScript); };
    w.Frame(test::kStep);
    EXPECT_THAT(journal, ElementsAreArray(c.secondFrame)) << c.name;
    firstScript.then = {};
    journal.clear();
    w.Frame(test::kStep);
    journal.clear();
  }
}

TEST_F(UpdateWalk, ACopyRunsItsOwnTypesUpdate) {
  engine::Object& original = world.CreateObject("original");
  Add<Louder>(original, "l");
  Add<Hidden>(original, "h");
  world.Instantiate(original);
  world.Frame(test::kStep);
  EXPECT_THAT(journal, ElementsAre("l!", "h?", "l!", "h?"));
}

}  // namespace
