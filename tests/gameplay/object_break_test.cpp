// ObjectBreak and ObjectBreak2: the first contact with the player animal breaks the prop.
#include "gameplay/object_break.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "tests/gameplay/contact_level.h"

namespace {

// Positions pass through parent transforms in float, so they are compared within a small distance
// and not exactly.
bool Near(glm::vec3 a, glm::vec3 b) { return glm::distance(a, b) < 1e-4f; }

// The offset is measured from the animal's spawn point. Tests put props 10 units to either side,
// clear of the animal until Ram is called with the same offset.
engine::Object& AddProp(test::LevelScene& s, const std::string& name, glm::vec3 offset) {
  engine::Object& prop = s.world.CreateObject(name);
  prop.SetPosition(test::ContactLevel::Spawn() + offset);
  prop.AddComponent<engine::BoxCollider>(glm::vec3(2));
  return prop;
}

// The reward starts as an inactive child one unit above the prop, so a test can see the break both
// detach it and switch it on.
ObjectBreak& AddBreakable(test::LevelScene& s, const std::string& name, glm::vec3 offset, int id) {
  engine::Object& prop = AddProp(s, name, offset);
  engine::Object& reward = s.world.CreateObject("Reward", &prop);
  reward.SetLocalPosition({0, 1, 0});
  reward.SetActive(false);
  auto& breakable = prop.AddComponent<ObjectBreak>();
  breakable.rewardparticle = engine::Ref<engine::Object>(reward);
  breakable.Clip = test::TestClip("smash");
  breakable.myID = id;
  return breakable;
}

// Moves the animal into the prop `offset` from the spawn point; the contact comes in that frame.
void Ram(test::ContactLevel& level, glm::vec3 offset) {
  level.MoveAnimal(test::ContactLevel::Spawn() + offset);
}

struct BreakCase {
  int id;
  int bus, building;            // before
  int busAfter, buildingAfter;  // after
};

TEST(ObjectBreakCodes, PaysOnePointAndCountsDownItsTargetNeverBelowZero) {
  // Code 7 lowers the building counter and code 6 the bus counter: {7, 2, 1, 2, 0} takes buildings
  // from 1 to 0 and leaves 2 buses. The third and fourth rows start the matching counter at 0,
  // where it must stay. Codes 3 and 0 touch neither counter but still score the point.
  const BreakCase cases[] = {
      {7, 2, 1, 2, 0}, {6, 2, 1, 1, 1}, {7, 2, 0, 2, 0}, {6, 0, 1, 0, 1}, {3, 2, 1, 2, 1}, {0, 2, 1, 2, 1},
  };
  for (const BreakCase& k : cases) {
    SCOPED_TRACE(::testing::Message() << "myID " << k.id);
    // PropsScore is static, yet each case expects exactly 1, so the score has to start from 0
    // again with each level played.
    test::ContactLevel level;
    engine::Ref<ObjectBreak> prop;
    level.content = [&](test::LevelScene& s) {
      prop = engine::Ref<ObjectBreak>(AddBreakable(s, "Bus", {10, 0, 0}, k.id));
    };
    GameController& c = level.Play();
    // Set after Play, since the controller is only handed out there, and before the contact that
    // reads them.
    c.BusDeadnumber = k.bus;
    c.BuildingDeadnumber = k.building;
    // Taken before the contact, because the prop is destroyed by it and its rewardparticle can't
    // be reached afterwards.
    engine::Ref<engine::Object> reward = prop->rewardparticle;
    const glm::vec3 rewardAt = reward->Position();
    Ram(level, {10, 0, 0});

    EXPECT_FALSE(prop) << "gone at the end of the frame of the contact";
    EXPECT_EQ(GameController::PropsScore, 1);
    EXPECT_EQ(c.BusDeadnumber, k.busAfter);
    EXPECT_EQ(c.BuildingDeadnumber, k.buildingAfter);
    ASSERT_TRUE(reward) << "the detached effect outlives the prop";
    EXPECT_EQ(reward->Parent(), nullptr);
    EXPECT_TRUE(reward->ActiveSelf());
    // This is the world position: detaching must keep it, although the reward had only a local
    // offset of (0, 1, 0) under its parent.
    EXPECT_TRUE(Near(reward->Position(), rewardAt));
    // ASSERT and not EXPECT, because back() on an empty list of plays is undefined.
    ASSERT_EQ(level.PlaysOf("smash"), 1);
    EXPECT_EQ(level.level.audioOutput->Plays().back().source, c.audi) << "played on the level controller";
  }
}

TEST(ObjectBreakContacts, OnlyTheAnimalBreaksItAndOnlyOnce) {
  test::ContactLevel level;
  engine::Ref<ObjectBreak> first, last;
  level.content = [&](test::LevelScene& s) {
    first = engine::Ref<ObjectBreak>(AddBreakable(s, "Bus", {10, 0, 0}, 6));
    last = engine::Ref<ObjectBreak>(AddBreakable(s, "Shed", {-10, 0, 0}, 6));
    // A second solid part of the animal: both of its boxes touch the prop in the same step.
    engine::Object& tail = s.world.CreateObject("Tail", s.controller.DinoPlayers[0].Get());
    // The tag is what makes the tail count as the animal, so the prop gets two valid contacts.
    tail.SetTag("Animal");
    tail.SetLocalPosition({0, 0, -0.5f});
    tail.AddComponent<engine::BoxCollider>(glm::vec3(1));
  };
  GameController& c = level.Play();
  EXPECT_EQ(ObjectBreak::Instance, last) << "the prop that started last";

  engine::Object& crate = level.World().CreateObject("Crate");
  // The crate spends its first frame far below the level, so it is already a settled object when
  // it is moved into the prop.
  crate.SetPosition({0, -100, 0});
  crate.AddComponent<engine::BoxCollider>(glm::vec3(1));
  level.Frames(1);
  crate.SetPosition(test::ContactLevel::Spawn() + glm::vec3(10, 0, 0));
  level.Frames(2);
  EXPECT_TRUE(first) << "an untagged object breaks nothing";

  // The identity rotation (w comes first) keeps the tail's offset of -0.5 along the world z axis,
  // so that body and tail both overlap the prop.
  level.Animal().SetRotation(glm::quat(1, 0, 0, 0));
  Ram(level, {10, 0, 0});
  EXPECT_FALSE(first);
  // If the second box's contact counted as another break, the score would be 2, the bus counter
  // one lower and the clip played twice.
  EXPECT_EQ(GameController::PropsScore, 1);
  EXPECT_EQ(c.BusDeadnumber, 1);
  EXPECT_EQ(level.PlaysOf("smash"), 1);
}

TEST(ObjectBreak2Wrecks, EachBreakLeavesACopyAndTheNewestIsTheDuplicate) {
  test::ContactLevel level;
  engine::Ref<engine::Object> near, far;
  const glm::quat tilt = glm::angleAxis(0.5f, glm::vec3(0, 1, 0));
  level.content = [&](test::LevelScene& s) {
    for (auto [name, offset, out] :
         {std::tuple{"Car", glm::vec3(10, 0, 0), &near}, std::tuple{"Van", glm::vec3(-10, 0, 0), &far}}) {
      engine::Object& prop = AddProp(s, name, offset);
      // The props are turned by 1 radian and the template by 0.5, so a copy that took the prop's
      // rotation could be told apart.
      prop.SetRotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
      prop.AddComponent<ObjectBreak2>().Clip = test::TestClip("crunch");
      *out = engine::Ref<engine::Object>(prop);
    }
    s.controller.rootobj->SetRotation(tilt);
  };
  GameController& c = level.Play();
  // Both positions are read now because each prop is gone once it has been rammed.
  const glm::vec3 nearAt = near->Position();
  const glm::vec3 farAt = far->Position();

  Ram(level, {10, 0, 0});
  EXPECT_FALSE(near);
  // Kept in its own Ref, because the next break points c.duplicate at the newer copy.
  engine::Ref<engine::Object> firstCopy = c.duplicate;
  ASSERT_TRUE(firstCopy);
  EXPECT_NE(firstCopy, c.rootobj);
  EXPECT_TRUE(firstCopy->ActiveSelf());
  EXPECT_TRUE(Near(firstCopy->Position(), nearAt));
  // A quaternion and its negative are the same rotation, hence the absolute value. With the prop's
  // rotation the dot product would be cos(0.25), about 0.969, and fail.
  EXPECT_GT(std::abs(glm::dot(firstCopy->Rotation(), tilt)), 1 - 1e-6f) << "the template's rotation";
  EXPECT_FALSE(c.rootobj->ActiveSelf()) << "the template itself stays hidden";

  Ram(level, {-10, 0, 0});
  EXPECT_FALSE(far);
  ASSERT_TRUE(c.duplicate);
  EXPECT_NE(c.duplicate, firstCopy);
  EXPECT_TRUE(Near(c.duplicate->Position(), farAt));
  EXPECT_TRUE(firstCopy) << "earlier copies stay";
  // Two breaks give 4, so this component pays two points a break where ObjectBreak pays one.
  EXPECT_EQ(GameController::PropsScore, 4);
  EXPECT_EQ(level.PlaysOf("crunch"), 2);
}

}  // namespace
