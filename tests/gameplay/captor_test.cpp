// The captor: catching the player animal ends the level as failed, unless completion wins.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/physics.h"
#include "gameplay/animal_attck_main.h"
#include "gameplay/animal_controller.h"
#include "gameplay/game_controller.h"
#include "gameplay/waypoin_controller.h"
#include "tests/support/level_fixture.h"

namespace {

using state::AnimalKind;
using state::Map;

// An empty reference counts as inactive, so a false result does not prove that the object exists.
bool Active(const GameController::ObjectRef& object) { return object && object->ActiveSelf(); }

// A captor standing `ahead` units in front of the Dino's City spawn 0, with a trigger box of
// edge 2, a walker (standing still) and a carry point 2 up and 1 ahead.
struct CaptorScene {
  engine::Ref<AnimalAttck_Main> captor;
  engine::Ref<engine::Object> carry;
};

// Has to run inside the level build, from `onBuild`, so that the captor starts together with the
// level's other objects.
CaptorScene AddCaptor(test::LevelScene& scene, float ahead) {
  const glm::vec3 spawn = test::LevelWorld::SpawnPosition(AnimalKind::Dino, Map::City, 0);
  const glm::quat facing = test::LevelWorld::SpawnRotation(AnimalKind::Dino, Map::City, 0);
  engine::Object& body = scene.world.CreateObject("Captor");
  // The offset is turned by the spawn's facing, so the captor stands straight ahead of the player
  // whichever way the spawn points.
  body.SetPosition(spawn + facing * glm::vec3(0, 0, ahead));
  auto states = std::make_shared<engine::AnimatorController>();
  states->AddState("walk", {"Walk", 1.0f}).AddState("idle", {"Idle", 1.0f});
  body.AddComponent<engine::Animator>(states);
  engine::Object& point = scene.world.CreateObject("Point");
  point.SetPosition(body.Position());
  auto& walker = body.AddComponent<WaypoinController>();
  // The only waypoint is the captor's own position and the speed is 0, which keeps it in place
  // while its walker is still enabled, as the tests need to see it being disabled.
  walker.waypoints.emplace_back(point);
  walker.movementSpeed = 0;
  body.AddComponent<engine::BoxCollider>(glm::vec3(2)).SetTrigger(true);
  engine::Object& carry = scene.world.CreateObject("Carry", &body);
  carry.SetLocalPosition({0, 2, 1});
  auto& captor = body.AddComponent<AnimalAttck_Main>();
  captor.PickupObj = engine::Ref<engine::Object>(carry);
  return {engine::Ref<AnimalAttck_Main>(captor), engine::Ref<engine::Object>(carry)};
}

struct Captor : ::testing::Test {
  test::LevelWorld level;
  // Filled by the build callback, so its references are empty until Play has loaded the level.
  CaptorScene scene;

  // Dino on City level 0 (one male to eat, so the level does not complete by itself).
  GameController& Play(bool selectKind = true) {
    if (selectKind) level.Select(AnimalKind::Dino, Map::City, 0);
    // At 20 units the captor is well away from the player; in these tests a catch comes from Touch
    // and not from walking.
    level.onBuild = [this](test::LevelScene& s) { scene = AddCaptor(s, 20); };
    level.LoadLevel();
    test::RunFrames(level.world, 1);
    return level.Controller();
  }
  // A collider on `object` entering the captor's volume, as the physics would report it.
  void Touch(engine::Object& object) {
    // Reuses a collider the object already has, so touching the same animal twice does not add a
    // second one. The handler is called directly, which makes the catch take effect before the
    // next frame.
    auto* collider = object.GetComponent<engine::Collider>();
    if (!collider) collider = &object.AddComponent<engine::SphereCollider>(0.5f);
    scene.captor->OnTriggerEnter(*collider);
  }
};

TEST(CaptorWalkIn, ThePlayerWalkingIntoTheTriggerIsCaughtAndTheLevelFails) {
  test::LevelWorld level({.physics = true});
  level.Select(AnimalKind::Dino, Map::City, 0);
  CaptorScene scene;
  level.onBuild = [&](test::LevelScene& s) {
    // The box reaches 1 unit towards the player and the player's sphere 0.5, so from 3 units away
    // they meet after 3 - 1 - 0.5 = 1.5 units. At 1 unit/s that takes about 1.5 s, inside the 4 s
    // limit of the loop.
    scene = AddCaptor(s, 3);
    s.controller.DinoPlayers[0]->AddComponent<engine::SphereCollider>(0.5f);
    s.controller.DinoPlayers[0]->GetComponent<AnimalController>()->WalkSpeed_Forward = 2;
  };
  level.LoadLevel();
  test::RunFrames(level.world, 1);
  GameController& c = level.Controller();
  engine::Object& player = *c.DinoCurrentPlayer;
  level.world.GetServices().input->SetAxisOverride("Vertical", 0.5f);  // walks at 1 unit/s

  // Stops at the frame of the catch, so the waits further down are measured from it.
  for (int frame = 0; frame < 4 * 60 && GameController::GameOver != 2; ++frame)
    test::RunFrames(level.world, 1);
  ASSERT_EQ(GameController::GameOver, 2) << "caught within 4 s";
  EXPECT_FALSE(Active(c.joystick));
  EXPECT_TRUE(c.LevelFailed->GetObject().ActiveSelf());
  EXPECT_FALSE(player.GetComponent<engine::Animator>()->Enabled());
  EXPECT_FALSE(player.GetComponent<AnimalController>()->Enabled());
  EXPECT_TRUE(scene.captor->anim->GetBool("idle"));
  EXPECT_FALSE(scene.captor->GetObject().GetComponent<WaypoinController>()->Enabled());
  EXPECT_EQ(player.Parent(), scene.carry.Get());
  EXPECT_LT(glm::distance(player.Position(), scene.carry->Position()), 1e-4f);

  // The capture wait lasts about 6 s: at 3 s the loading screen shows but the scene is unchanged,
  // and at 6.05 s the scene has changed.
  test::RunSeconds(level.world, 3);
  EXPECT_TRUE(Active(c.Loading));
  EXPECT_TRUE(level.InScene("GamePlay"));
  test::RunSeconds(level.world, 3.05);
  EXPECT_TRUE(level.InScene("GameOver"));
  EXPECT_EQ(GameController::GameOver, 2);
}

TEST_F(Captor, IgnoresEverythingNotTaggedAnimal) {
  GameController& c = Play();
  // "Player" matters most here: it is the tag that catches prey, while the captor reacts to
  // "Animal".
  for (const char* tag : {"Player", "NextPoint", "Untagged"}) {
    engine::Object& other = level.world.CreateObject(std::string("Other") + tag);
    other.SetTag(tag);
    Touch(other);
  }
  EXPECT_EQ(GameController::GameOver, 0);
  EXPECT_TRUE(Active(c.joystick));
  EXPECT_FALSE(c.LevelFailed->GetObject().ActiveSelf());
  // Longer than the 6 s capture wait, so a wait started by one of these touches would have changed
  // the scene by now.
  test::RunSeconds(level.world, 7);
  EXPECT_TRUE(level.InScene("GamePlay"));
}

TEST_F(Captor, TheCarriedAnimalFollowsTheCaptor) {
  GameController& c = Play();
  engine::Object& player = *c.DinoCurrentPlayer;
  Touch(player);
  // No frame runs before the check: the animal is a child of the carry point, so its world
  // position follows at once.
  scene.captor->GetObject().Translate({5, 0, 0});
  EXPECT_LT(glm::distance(player.Position(), scene.carry->Position()), 1e-4f);
}

TEST_F(Captor, ACaptureDuringTheCompletionWaitStillEndsAsComplete) {
  GameController& c = Play(/*selectKind=*/false);  // every counter 0: completes on frame 1
  test::RunSeconds(level.world, 1);
  // With no kind selected there is no current player to touch, so a tagged stand-alone object
  // takes its place.
  engine::Object& animal = level.world.CreateObject("Stray");
  animal.SetTag("Animal");
  Touch(animal);
  EXPECT_EQ(GameController::GameOver, 2);
  test::RunFrames(level.world, 1);
  EXPECT_EQ(GameController::GameOver, 1) << "the completion test writes 1 again";
  EXPECT_TRUE(c.LevelFailed->GetObject().ActiveSelf());
  // Only 5.1 s after the capture, short of its own 6 s wait, so the scene change comes from the
  // completion wait that began about a second earlier.
  test::RunSeconds(level.world, 5.1);
  EXPECT_TRUE(level.InScene("GameOver"));
  EXPECT_EQ(GameController::GameOver, 1);
}

TEST_F(Captor, CountersReachingZeroAfterACaptureTurnTheOutcomeToComplete) {
  GameController& c = Play();
  Touch(*c.DinoCurrentPlayer);
  test::RunFrames(level.world, 1);
  EXPECT_EQ(GameController::GameOver, 2);
  // The outcome is not locked by a capture. Level 0 has a single male as its target, so clearing
  // this counter meets the completion test, which replaces 2 with 1 on the next frame.
  c.MaleDeadnumber = 0;
  test::RunFrames(level.world, 1);
  EXPECT_EQ(GameController::GameOver, 1);
}

TEST_F(Captor, APauseHoldsTheCaptureWait) {
  GameController& c = Play();
  Touch(*c.DinoCurrentPlayer);
  test::RunSeconds(level.world, 1);
  c.Pausebutt();
  // The paused 20 s do not count towards the wait. One second was used before the pause, so 4.9 s
  // after it makes 5.9 s and the scene holds; another 0.2 s makes 6.1 s and it changes.
  test::RunSeconds(level.world, 20);
  EXPECT_FALSE(Active(c.Loading));
  EXPECT_TRUE(level.InScene("GamePlay"));
  c.Resumebutt();
  test::RunSeconds(level.world, 4.9);
  EXPECT_TRUE(level.InScene("GamePlay"));
  test::RunSeconds(level.world, 0.2);
  EXPECT_TRUE(level.InScene("GameOver"));
  EXPECT_EQ(GameController::GameOver, 2);
}

TEST_F(Captor, ASecondCatchRepeatsTheHandlerAndTheFirstWaitChangesTheScene) {
  GameController& c = Play();
  Touch(*c.DinoCurrentPlayer);
  test::RunSeconds(level.world, 2);
  // Starts a second wait 2 s into the first. The first ends at 6 s, between the checks at 5.9 s
  // and 6.1 s; the second would end at 8 s.
  Touch(*c.DinoCurrentPlayer);
  test::RunSeconds(level.world, 3.9);
  EXPECT_TRUE(level.InScene("GamePlay"));
  test::RunSeconds(level.world, 0.2);
  EXPECT_TRUE(level.InScene("GameOver"));
  // Runs to 9.1 s, past the end of the second wait, to show that it does not build the scene
  // again.
  test::RunSeconds(level.world, 3);
  EXPECT_EQ(level.builds["GameOver"], 1);
}

TEST_F(Captor, WithoutACarryPointTheAnimalStaysWhereItWas) {
  GameController& c = Play();
  // Cleared after the build, so the handler finds no carry point at the catch; the level must
  // still fail, only without moving the animal.
  scene.captor->PickupObj.Reset();
  engine::Object& player = *c.DinoCurrentPlayer;
  const glm::vec3 before = player.Position();
  Touch(player);
  EXPECT_EQ(player.Position(), before);
  EXPECT_EQ(GameController::GameOver, 2);
}

}  // namespace
