// Breakhouse: pushes shorter and longer than 0.2 s of game time, the repeated break step, pause.
#include "gameplay/breakhouse.h"

#include <gtest/gtest.h>

#include "tests/gameplay/contact_level.h"

namespace {

constexpr glm::vec3 kAhead{10, 0, 0};  // the building's place beside the spawn point

struct BreakhouseTest : ::testing::Test {
  test::ContactLevel level;
  engine::Ref<Breakhouse> house;
  engine::Ref<engine::Object> effect;
  // Must be set before Play, because the level callback reads it while building the house.
  bool frozen = false;  // the body keeps its place, so a push lasts through the break steps

  void SetUp() override {
    // SetUp only stores the callback, and Play builds the level. That leaves a test room to change
    // `frozen` first.
    level.content = [this](test::LevelScene& s) {
      engine::Object& building = s.world.CreateObject("House");
      building.SetPosition(test::ContactLevel::Spawn() + kAhead);
      building.AddComponent<engine::BoxCollider>(glm::vec3(4));
      auto& body = building.AddComponent<engine::Rigidbody>();
      // The house starts kinematic, and breaking it clears that flag, which is what Broken() looks
      // at.
      body.SetKinematic(true);
      if (frozen) body.SetConstraints(engine::RigidbodyConstraints::FreezeAll);
      auto states = std::make_shared<engine::AnimatorController>();
      states->AddState("idle", {"Idle", 1.0f}).AddState("vibrate", {"Vibrate", 0.2f});
      building.AddComponent<engine::Animator>(states);
      building.AddComponent<engine::AudioSource>();
      engine::Object& reward = s.world.CreateObject("Reward", &building);
      reward.SetLocalPosition({0, 3, 0});
      reward.SetActive(false);
      effect = engine::Ref<engine::Object>(reward);
      auto& behaviour = building.AddComponent<Breakhouse>();
      behaviour.RewardParti = effect;
      behaviour.clip = test::TestClip("crash");
      house = engine::Ref<Breakhouse>(behaviour);
    };
  }
  void Play() {
    level.Play();
    // No rotation, so the animal's box lines up with the axes and the overlap in PushIn is exact.
    level.Animal().SetRotation(glm::quat(1, 0, 0, 0));
  }
  // The animal's box (edge 1) 0.2 into the building's face (edge 4), or back at the spawn point.
  void PushIn(int frames = 1) {
    // The half edges add up to 2 + 0.5 = 2.5, so a centre distance of 2.3 leaves an overlap of
    // 0.2. Along x, measured from the spawn point, the wall begins at 8 and the animal reaches
    // 8.2.
    level.MoveAnimal(test::ContactLevel::Spawn() + kAhead - glm::vec3(2.3f, 0, 0), frames);
  }
  void Release(int frames = 5) { level.MoveAnimal(test::ContactLevel::Spawn(), frames); }

  engine::Object& Building() const { return house->GetObject(); }
  bool Broken() const { return !Building().GetComponent<engine::Rigidbody>()->IsKinematic(); }
  bool Vibrating() const { return Building().GetComponent<engine::Animator>()->GetBool("vibrate"); }
  bool Idle() const { return Building().GetComponent<engine::Animator>()->GetBool("idle"); }
};

TEST_F(BreakhouseTest, ShortPushesShakeAndPayButNeverBreak) {
  Play();
  EXPECT_TRUE(Idle());
  EXPECT_FALSE(Vibrating());
  // Two pushes of 0.1 s would reach the limit of 0.2 s if their times were added up. The house
  // holds because a release sets the contact time back to 0.
  for (int push = 1; push <= 2; ++push) {
    SCOPED_TRACE(push);
    PushIn(6);  // 0.1 s
    EXPECT_TRUE(house->InContact());
    EXPECT_TRUE(Vibrating());
    EXPECT_FALSE(Idle());
    Release();
    EXPECT_FALSE(house->InContact());
    EXPECT_EQ(house->ContactTime(), 0) << "the next push starts again from 0";
    EXPECT_FALSE(Vibrating());
    EXPECT_TRUE(Idle());
    // Points are paid once for each push, not for each frame of contact.
    EXPECT_EQ(GameController::PropsScore, 3 * push);
  }
  EXPECT_FALSE(Broken());
  EXPECT_EQ(level.PlaysOf("crash"), 0);
}

TEST_F(BreakhouseTest, ALongPushKnocksItAwayAndRemovesIt2SecondsLater) {
  Play();
  PushIn();
  while (!Broken()) {
    // Also ends the loop if the house does not break, since the contact time keeps growing while
    // the push lasts.
    ASSERT_LT(house->ContactTime(), 0.3f) << "the break comes just after 0.2 s";
    level.Frames(1);
  }
  const double brokeAt = level.World().GetTime().gameTime;
  EXPECT_GT(house->ContactTime(), Breakhouse::kBreakAfterSeconds);
  // At least one, because the break step plays the clip again in each further frame of contact.
  EXPECT_GE(level.PlaysOf("crash"), 1);
  EXPECT_FALSE(Building().GetComponent<engine::Animator>()->Enabled());
  EXPECT_EQ(effect->Parent(), nullptr);
  EXPECT_TRUE(effect->ActiveSelf());
  EXPECT_EQ(GameController::PropsScore, 3);

  level.Frames(10);
  EXPECT_GT(Building().Position().y, test::ContactLevel::Spawn().y + 1) << "the impulse lifts it";
  EXPECT_FALSE(house->InContact()) << "lifted off the animal, the contact is over";
  // Runs on to 1.8 s after the break, taking off the frames already spent. The next wait ends at
  // 2.05 s, just past the removal.
  test::RunSeconds(level.World(), 1.8 - (level.World().GetTime().gameTime - brokeAt));
  ASSERT_TRUE(house);
  test::RunSeconds(level.World(), 0.25);
  EXPECT_FALSE(house) << "removed 2 s after the first break step";
  EXPECT_TRUE(effect) << "the detached effect stays";
}

TEST_F(BreakhouseTest, EveryFrameOfALastingPushRepeatsTheBreakStepButTheFirstRemovalWins) {
  // A freed house would fly off and end the contact. Frozen in place, it stays pressed against the
  // animal and the break step repeats.
  frozen = true;
  Play();
  PushIn();
  while (!Broken()) level.Frames(1);
  const double brokeAt = level.World().GetTime().gameTime;
  for (int frame = 0; frame < 10; ++frame) {
    const int before = level.PlaysOf("crash");
    level.Frames(1);
    EXPECT_EQ(level.PlaysOf("crash"), before + 1);
  }
  // The ten frames above asked for removal again, the last about 0.17 s after the break. If later
  // requests counted, the house would last until about 2.17 s, but it is gone by 2.05 s.
  test::RunSeconds(level.World(), 1.9 - (level.World().GetTime().gameTime - brokeAt));
  ASSERT_TRUE(house);
  test::RunSeconds(level.World(), 0.15);
  EXPECT_FALSE(house) << "later requests do not move the removal back";
}

TEST_F(BreakhouseTest, NoProgressAtTimeScaleZero) {
  Play();
  // Five frames are about 0.08 s. The ten frames after the pause add 0.17 s, which takes the
  // contact past 0.2 s.
  PushIn(5);
  const float before = house->ContactTime();
  level.World().SetTimeScale(0);
  level.Frames(60);
  EXPECT_EQ(house->ContactTime(), before);
  EXPECT_FALSE(Broken());
  level.World().SetTimeScale(1);
  level.Frames(10);
  EXPECT_TRUE(Broken());
}

TEST_F(BreakhouseTest, OtherTagsDoNotCount) {
  Play();
  engine::Object& crate = level.World().CreateObject("Crate");
  crate.SetPosition({0, -100, 0});
  crate.AddComponent<engine::BoxCollider>(glm::vec3(1));
  level.Frames(1);
  // Same size and place as the animal in PushIn, held for 30 frames or 0.5 s. That would be long
  // enough to break the house, so the missing player tag is what prevents it.
  crate.SetPosition(test::ContactLevel::Spawn() + kAhead - glm::vec3(2.3f, 0, 0));
  level.Frames(30);
  EXPECT_EQ(GameController::PropsScore, 0);
  EXPECT_FALSE(house->InContact());
  EXPECT_FALSE(Broken());
}

}  // namespace
