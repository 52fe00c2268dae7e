/*
 * Exercises objects in a world: their place in the parent tree, the components they carry and the
 * copies made of them. The transform tests change a parent or a local value and then read world
 * positions, so they cover how a change travels down the tree. The copy tests build a small tree,
 * pass it to Instantiate and compare the result with the original by address and by value. Each
 * test gets its own world from the fixture, and the objects are references into that world, valid
 * only while it lives.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "tests/support/log_capture.h"

namespace {

// Compares each axis within 0.0001, since positions that went through a rotation are not exact.
// Values that must be carried over untouched are compared with EXPECT_EQ instead.
bool Near(glm::vec3 a, glm::vec3 b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

struct Objects : ::testing::Test {
  engine::World world;
};

TEST_F(Objects, ChildFollowsParentAndReparentingKeepsTheWorldPlace) {
  engine::Object& parent = world.CreateObject("parent");
  parent.SetPosition({10, 0, 0});
  parent.Rotate({0, 90, 0});
  engine::Object& child = world.CreateObject("child", &parent);
  child.SetLocalPosition({0, 0, 1});
  // The turn takes the child's local +Z to world +X, so it stands at 10 + 1 = 11 on X.
  EXPECT_TRUE(Near(child.Position(), {11, 0, 0})) << "forward of a right-turned parent is +X";

  engine::Object& carrier = world.CreateObject("carrier");
  carrier.SetPosition({0, 5, 0});
  // By default the world place is kept, so the local position is worked out anew: under a carrier
  // at height 5 the child gets a local height of -5. That is why raising the carrier to 6 then
  // puts it at height 1.
  child.SetParent(&carrier);
  EXPECT_TRUE(Near(child.Position(), {11, 0, 0}));
  carrier.SetPosition({0, 6, 0});
  EXPECT_TRUE(Near(child.Position(), {11, 1, 0}));
  child.SetParent(nullptr);
  EXPECT_TRUE(Near(child.Position(), {11, 1, 0}));
}

// A root keeps one set of values for local and world; the moves between root and child must carry
// the local values across and keep what hangs below following.
TEST_F(Objects, LocalValuesStayWhenAttachedOrDetachedWithoutKeepingTheWorldPlace) {
  engine::Object& carrier = world.CreateObject("carrier");
  carrier.SetPosition({0, 5, 0});
  carrier.Rotate({0, 90, 0});
  engine::Object& object = world.CreateObject("object");
  object.SetLocalPosition({1, 2, 3});
  object.Rotate({0, 45, 0});
  object.SetLocalScale({2, 2, 2});
  engine::Object& below = world.CreateObject("below", &object);
  below.SetLocalPosition({0, 0, 1});
  const glm::quat turn = object.LocalRotation();
  EXPECT_EQ(object.Position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(object.Rotation(), turn);

  // With false the local values are kept and the world place changes, the reverse of the default.
  object.SetParent(&carrier, false);
  EXPECT_EQ(object.LocalPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(object.LocalRotation(), turn);
  // The carrier's quarter turn takes local (1, 2, 3) to (3, 2, -1), and its height of 5 makes that
  // (3, 7, -1).
  EXPECT_TRUE(Near(object.Position(), {3, 7, -1})) << "the carrier's turn and place apply";
  // The object's scale of 2 stretches the child's local offset of 1 to 2 before the rotation
  // applies.
  EXPECT_TRUE(Near(below.Position(), object.Position() + object.Rotation() * glm::vec3(0, 0, 2)));

  object.SetParent(nullptr, false);
  EXPECT_EQ(object.LocalPosition(), glm::vec3(1, 2, 3));
  // As a root its world values are its local ones again, so these comparisons are exact.
  EXPECT_EQ(object.Position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(object.Rotation(), turn);
  EXPECT_EQ(object.LossyScale(), glm::vec3(2, 2, 2));
  EXPECT_TRUE(Near(below.Position(), glm::vec3(1, 2, 3) + turn * glm::vec3(0, 0, 2)));
  object.SetPosition({0, 0, 0});
  EXPECT_TRUE(Near(below.Position(), turn * glm::vec3(0, 0, 2))) << "a root's move reaches below";

  // A copy made under a parent keeps the original's world place. Only the top of the copy gets new
  // local values for that; its child keeps the local position it had.
  engine::Object& copy = world.Instantiate(object, &carrier);
  EXPECT_TRUE(Near(copy.Position(), object.Position()));
  EXPECT_TRUE(Near(copy.Child(0)->Position(), below.Position()));
  EXPECT_EQ(copy.Child(0)->LocalPosition(), glm::vec3(0, 0, 1));
}

TEST_F(Objects, TurnAndMoveAlongOwnAxes) {
  engine::Object& object = world.CreateObject("object");
  object.Rotate({0, 90, 0});  // a positive turn is to the right
  object.Translate({0, 0, 2});
  EXPECT_TRUE(Near(object.Position(), {2, 0, 0}));
  EXPECT_TRUE(Near(object.Forward(), {1, 0, 0}));
}

TEST_F(Objects, LookAtPointsForwardAtTheTarget) {
  engine::Object& object = world.CreateObject("object");
  object.SetPosition({1, 0, 1});
  // From (1, 0, 1) to (1, 0, -5) is (0, 0, -6), so forward becomes -Z.
  object.LookAt({1, 0, -5});
  EXPECT_TRUE(Near(object.Forward(), {0, 0, -1}));
  EXPECT_TRUE(Near(object.Up(), {0, 1, 0}));
  object.LookAt(object.Position());  // no direction: unchanged
  EXPECT_TRUE(Near(object.Forward(), {0, 0, -1}));
}

TEST_F(Objects, AttachingBelowItselfIsRefused) {
  engine::Object& parent = world.CreateObject("parent");
  engine::Object& child = world.CreateObject("child", &parent);
  const test::QuietLog quiet;
  // The child already hangs below the parent, so this would close a loop in the tree. The call
  // must leave both links as they were.
  parent.SetParent(&child);
  EXPECT_EQ(parent.Parent(), nullptr);
  EXPECT_EQ(child.Parent(), &parent);
}

TEST_F(Objects, ComponentsAreFoundOnTheObjectOrItsNearestAncestor) {
  struct Marker : engine::Component {
    int id = 0;
  };
  engine::Object& root = world.CreateObject("root");
  engine::Object& middle = world.CreateObject("middle", &root);
  engine::Object& leaf = world.CreateObject("leaf", &middle);
  root.AddComponent<Marker>().id = 1;
  middle.AddComponent<Marker>().id = 2;
  EXPECT_EQ(leaf.GetComponent<Marker>(), nullptr);
  // Both ancestors have a Marker and the nearer one wins: 2 from the middle, not 1 from the root.
  EXPECT_EQ(leaf.GetComponentInParent<Marker>()->id, 2);
  // The search starts with the object itself, so a root can find its own component.
  EXPECT_EQ(root.GetComponentInParent<Marker>()->id, 1);
  EXPECT_EQ(world.Find("root/middle/leaf"), &leaf);
}

// Holds one handle into the copied tree, one out of it and one to a component, the three cases a
// copy has to tell apart. `awakes` shows whether a copy was woken.
struct Holder : engine::Behaviour {
  engine::Ref<engine::Object> inside;
  engine::Ref<engine::Object> outside;
  engine::Ref<Holder> sibling;
  int awakes = 0;
  void Awake() override { ++awakes; }
};

TEST_F(Objects, CopyRemapsHandlesInsideTheTreeAndKeepsOthers) {
  engine::Object& outside = world.CreateObject("outside");
  engine::Object& original = world.CreateObject("wreck");
  original.SetPosition({3, 0, 0});
  original.SetTag("Debris");
  engine::Object& part = world.CreateObject("part", &original);
  Holder& holder = original.AddComponent<Holder>();
  Holder& partHolder = part.AddComponent<Holder>();
  holder.inside = part;
  holder.outside = outside;
  holder.sibling = partHolder;

  engine::Object& copy = world.Instantiate(original);
  Holder* copied = copy.GetComponent<Holder>();
  ASSERT_NE(copied, nullptr);
  // The copied handle must name the copy's own child, not the original's.
  EXPECT_EQ(copied->inside.Get(), copy.Child(0));
  EXPECT_EQ(copied->outside.Get(), &outside);
  EXPECT_EQ(copied->sibling.Get(), copy.Child(0)->GetComponent<Holder>());
  // The count is copied along with the other fields and then raised by the copy's own Awake, so it
  // is one more than the original's.
  EXPECT_EQ(copied->awakes, holder.awakes + 1) << "a copy wakes as a new object";
  EXPECT_EQ(world.FindWithTag("Debris") != nullptr, true);
  EXPECT_EQ(copy.Tag(), "Debris");
  EXPECT_TRUE(Near(copy.Position(), {3, 0, 0}));
  EXPECT_NE(&copy, &original);
}

// The remapping lasts as long as the copy: a handle copied afterwards names what it named.
TEST_F(Objects, AHandleCopiedAfterACopyNamesItsOwnTarget) {
  engine::Object& original = world.CreateObject("wreck");
  engine::Object& part = world.CreateObject("part", &original);
  Holder& holder = original.AddComponent<Holder>();
  holder.inside = part;
  Holder& partHolder = part.AddComponent<Holder>();
  holder.sibling = partHolder;
  // The result is not used; the call is here only so that a remapping has taken place before the
  // handles are copied below.
  world.Instantiate(original);

  const engine::Ref<engine::Object> inside = holder.inside;
  const engine::Ref<Holder> sibling = holder.sibling;
  EXPECT_EQ(inside.Get(), &part);
  EXPECT_EQ(sibling.Get(), &partHolder);
  // The plain copy constructor, with no Instantiate running, must not look up any counterpart.
  const Holder copiedLater = holder;
  EXPECT_EQ(copiedLater.inside.Get(), &part) << "a component copied outside Instantiate keeps its handles";
}

struct Tally : engine::Behaviour {
  int count = 0;
};
// Derives from another component type, so a copy made through the base type would lose `best`.
struct RunningTally : Tally {
  int best = 0;
};
struct OnlyOne : engine::Behaviour {
  // The unique_ptr removes the copy constructor, and that makes the whole component impossible to
  // copy.
  std::unique_ptr<int> owned;  // cannot be copied
};

// How a copy is made follows each component's own type, also where one type derives from another.
TEST_F(Objects, CopiesEachComponentAsItsOwnTypeAndSkipsWhatCannotBeCopied) {
  engine::Object& original = world.CreateObject("original");
  original.AddComponent<Tally>().count = 1;
  RunningTally& running = original.AddComponent<RunningTally>();
  running.count = 2;
  running.best = 7;
  original.AddComponent<OnlyOne>();
  std::vector<std::string> warnings;
  engine::Object* copied = nullptr;
  {
    // The hook lives only for this block, so `warnings` collects just what Instantiate logs. The
    // copy is passed out through a pointer because a reference could not be declared before the
    // block.
    const test::LogHook hook{
        [&](engine::log::Level, std::string_view, std::string_view text) { warnings.emplace_back(text); }};
    copied = &world.Instantiate(original);
  }
  engine::Object& copy = *copied;

  // Three components went in and two come out, in the order they were added. This is an ASSERT
  // because the lines below index both.
  ASSERT_EQ(copy.Components().size(), 2u);
  auto* tally = dynamic_cast<Tally*>(copy.Components()[0].get());
  auto* copiedRunning = dynamic_cast<RunningTally*>(copy.Components()[1].get());
  ASSERT_NE(tally, nullptr);
  // The cast to Tally above would also succeed for a RunningTally, so the derived type is ruled
  // out separately.
  EXPECT_EQ(dynamic_cast<RunningTally*>(tally), nullptr) << "a Tally stays a Tally";
  EXPECT_EQ(tally->count, 1);
  ASSERT_NE(copiedRunning, nullptr);
  EXPECT_EQ(copiedRunning->count, 2);
  EXPECT_EQ(copiedRunning->best, 7);
  EXPECT_EQ(copy.GetComponent<OnlyOne>(), nullptr);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("cannot be copied"), std::string::npos);
}

}  // namespace
