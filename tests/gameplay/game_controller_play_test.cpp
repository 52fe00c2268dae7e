// The per-frame display, energy, and the level end by completion.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "gameplay/game_controller.h"
#include "tests/support/level_fixture.h"

namespace {

using state::AnimalKind;
using state::Map;

bool Active(const GameController::ObjectRef& object) { return object && object->ActiveSelf(); }
// The handle points to the label component, while visibility belongs to the object that carries
// it.
bool Shown(const engine::Ref<engine::TextLabel>& label) { return label && label->GetObject().ActiveSelf(); }

struct GameControllerPlay : ::testing::Test {
  test::LevelWorld level;
  GameController& Play() {
    level.LoadLevel();
    test::RunFrames(level.world, 1);
    return level.Controller();
  }
  // Dino on City level 0: one male to eat.
  GameController& PlayOneMaleLevel() {
    // Any nonzero counter keeps the level open. With a single male, a test can complete it by
    // writing one 0.
    level.Select(AnimalKind::Dino, Map::City, 0);
    return Play();
  }
};

// Completion happens on frame 1; its wait ends 6 s later, on frame 361.
constexpr int kFramesToResult = 360;

TEST_F(GameControllerPlay, AllCountersAtZeroOnTheFirstFrameCompleteAndLoadGameOverSixSecondsLater) {
  GameController& c = Play();  // no kind selected: every counter stays 0
  EXPECT_EQ(GameController::GameOver, 1);
  EXPECT_TRUE(Shown(c.LevelCompleted));
  // Play used frame 1, so this ends on frame 180, one short of the 180 frames after completion at
  // which the overlay appears.
  test::RunFrames(level.world, 179);
  EXPECT_FALSE(Active(c.Loading));
  test::RunFrames(level.world, 1);
  EXPECT_TRUE(Active(c.Loading)) << "the loading overlay after 3 s";
  // 360 - 180 - 1 = 179 more frames lead to frame 360, the last one in the level. The next frame
  // changes the scene.
  test::RunFrames(level.world, kFramesToResult - 180 - 1);
  EXPECT_TRUE(level.InScene("GamePlay"));
  test::RunFrames(level.world, 1);
  EXPECT_TRUE(level.InScene("GameOver"));
  EXPECT_EQ(GameController::GameOver, 1);
  // Longer than a whole further wait of 6 s, so a second load of the result scene would show up in
  // the count.
  test::RunSeconds(level.world, 8);
  EXPECT_EQ(level.builds["GameOver"], 1) << "the later waits ended with the scene";
}

TEST_F(GameControllerPlay, TheLastTargetShowsZeroOnTheFrameTheCompletionLabelShows) {
  GameController& c = PlayOneMaleLevel();
  EXPECT_EQ(c.MaleDeadNumbertext->text, "1");
  EXPECT_FALSE(Shown(c.LevelCompleted));
  EXPECT_EQ(GameController::GameOver, 0);
  c.MaleDeadnumber = 0;  // the prey was eaten
  // One frame has to do both: write the new number and run the completion test. Otherwise the
  // label would appear next to a stale 1.
  test::RunFrames(level.world, 1);
  EXPECT_EQ(c.MaleDeadNumbertext->text, "0");
  EXPECT_TRUE(Shown(c.LevelCompleted));
  EXPECT_EQ(GameController::GameOver, 1);
}

TEST_F(GameControllerPlay, TheDisplayFollowsCountersScoresAndEnergyEveryFrame) {
  GameController& c = PlayOneMaleLevel();
  // Each counter gets a different value, so two labels fed from each other's counter would be
  // noticed. The male keeps the 1 from its level.
  c.SheepDeadnumber = 4;
  c.RabbiDeadnumber = 5;
  c.CowDeadnumber = 6;
  c.BusDeadnumber = 7;
  c.BuildingDeadnumber = 8;
  state::CrossScene::currentScore = 5;
  GameController::PropsScore = 3;
  c.EnergyLow();
  test::RunFrames(level.world, 1);
  // 5 for prey and 3 for props.
  EXPECT_EQ(c.Scoretext->text, "8") << "prey and prop points, without the result screen's bonus";
  // The bar shows energy as a fraction of 100, and one step down leaves 80.
  EXPECT_FLOAT_EQ(c.healthbar->Fill(), 0.8f);
  const engine::Ref<engine::TextLabel> labels[] = {c.MaleDeadNumbertext,  c.SheepDeadnumbertext,
                                                   c.RabbiDeadnumbertext, c.CowDeadnumbertext,
                                                   c.BusDeadnumbertext,   c.BuildingDeadnumbertext};
  const char* expected[] = {"1", "4", "5", "6", "7", "8"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(labels[i]->text, expected[i]);
}

TEST_F(GameControllerPlay, EnergyMovesInStepsOfTwentyAndSwapsTheAttackControlsAtZero) {
  GameController& c = PlayOneMaleLevel();
  c.Attack1->SetActive(false);  // to see that a refill at 100 switches nothing
  // Energy is already full, so the refill must neither go past 100 nor touch the controls.
  c.RefillEnergy();
  EXPECT_EQ(c.Health(), 100);
  EXPECT_FALSE(Active(c.Attack1));
  c.Attack1->SetActive(true);

  enum Op { Low, Refill };
  struct Step {
    Op op;
    float health;
    bool attack1, attack2;
  };
  // The steps build on each other, so their order matters. Energy stays at 0 when lowered again,
  // and the first refill from 0 gives 20 and brings Attack1 back.
  const Step steps[] = {
      {Low, 80, true, false}, {Low, 60, true, false}, {Low, 40, true, false},    {Low, 20, true, false},
      {Low, 0, false, true},  {Low, 0, false, true},  {Refill, 20, true, false}, {Refill, 40, true, false},
  };
  for (const Step& step : steps) {
    step.op == Low ? c.EnergyLow() : c.RefillEnergy();
    EXPECT_EQ(c.Health(), step.health);
    EXPECT_EQ(Active(c.Attack1), step.attack1) << "at " << step.health;
    EXPECT_EQ(Active(c.Attack2), step.attack2) << "at " << step.health;
  }
}

TEST_F(GameControllerPlay, TheEatMessageHidesTwoSecondsAfterTheFirstCall) {
  GameController& c = PlayOneMaleLevel();
  c.EatAnimal_();
  EXPECT_TRUE(Active(c.EatSomeAnimal));
  test::RunSeconds(level.world, 1);
  c.EatAnimal_();
  // Two seconds after the first call but only one after the second: the later call does not
  // prolong the message.
  test::RunSeconds(level.world, 1);
  EXPECT_FALSE(Active(c.EatSomeAnimal));
}

TEST_F(GameControllerPlay, APauseDuringTheCompletionWaitHoldsTheResultUntilResumed) {
  GameController& c = Play();
  test::RunSeconds(level.world, 2);
  c.Pausebutt();
  test::RunSeconds(level.world, 30);
  EXPECT_TRUE(level.InScene("GamePlay"));
  EXPECT_FALSE(Active(c.Loading));
  c.Resumebutt();
  // 2 s before the pause and 3.9 s after it make 5.9 s of game time, and the 30 paused seconds add
  // nothing.
  test::RunSeconds(level.world, 3.9);
  EXPECT_TRUE(level.InScene("GamePlay"));
  test::RunSeconds(level.world, 0.2);
  EXPECT_TRUE(level.InScene("GameOver"));
}

TEST_F(GameControllerPlay, ALongPauseDuringTheCompletionWaitStartsNoFurtherWaits) {
  GameController& c = Play();
  test::RunSeconds(level.world, 1);
  // Every counter stays at 0 during the pause, so the completion condition holds in each of its
  // frames. A wait started per frame would make this count grow by thousands.
  const std::size_t routinesBeforePause = level.world.RoutineCount();
  c.Pausebutt();
  test::RunSeconds(level.world, 10 * 60);
  EXPECT_EQ(level.world.RoutineCount(), routinesBeforePause) << "ten paused minutes add nothing";
  EXPECT_TRUE(level.InScene("GamePlay"));
  c.Resumebutt();
  test::RunSeconds(level.world, 4.9);
  EXPECT_TRUE(level.InScene("GamePlay"));
  test::RunSeconds(level.world, 0.2);
  EXPECT_TRUE(level.InScene("GameOver")) << "the first wait still ends 6 s of game time after completion";
}

TEST_F(GameControllerPlay, RestartDuringTheCompletionWaitReloadsTheLevelAndNeverShowsTheResult) {
  GameController& c = PlayOneMaleLevel();
  c.EnergyLow();
  GameController::PropsScore = 9;
  c.MaleDeadnumber = 0;
  // The completion wait has 4 s left when the restart is pressed, and the reload takes only 3 s.
  // The old scene is therefore gone before its result could load.
  test::RunSeconds(level.world, 2);
  ASSERT_EQ(GameController::GameOver, 1);
  // Taken before the press, so the comparison at the end covers the restart and the second set-up
  // together.
  const auto keysBefore = level.prefs->List();

  c.Reset();
  EXPECT_TRUE(Active(c.Loading));
  test::RunSeconds(level.world, 2.9);
  EXPECT_EQ(level.builds["GamePlay"], 1);
  test::RunSeconds(level.world, 0.2);
  EXPECT_EQ(level.builds["GamePlay"], 2) << "reloaded 3 s after the press";
  // Enough for the old wait to have ended. The reloaded level has its male back and does not
  // complete by itself.
  test::RunSeconds(level.world, 10);
  EXPECT_EQ(level.builds["GameOver"], 0);

  // The reload built a new controller, so `c` must not be used from here on.
  GameController& again = level.Controller();
  EXPECT_EQ(again.Health(), 100);
  EXPECT_EQ(GameController::PropsScore, 0);
  EXPECT_EQ(again.MaleDeadnumber, 1) << "the same row of the target table";
  EXPECT_TRUE(again.DinoCurrentPlayer && again.DinoCurrentPlayer->ActiveSelf());
  EXPECT_EQ(GameController::GameOver, 1) << "the outcome code is not touched";
  EXPECT_EQ(level.prefs->List(), keysBefore);
}

TEST_F(GameControllerPlay, HomeOnThePausePanelRestoresTimeAndLoadsTheMainMenuThreeSecondsLater) {
  GameController& c = PlayOneMaleLevel();
  c.Pausebutt();
  // The 3 s wait runs on game time, which the pause has stopped, so Home must set the time scale
  // back to 1 or the menu would not load.
  c.Home();
  EXPECT_EQ(level.world.GetTime().timeScale, 1);
  EXPECT_TRUE(Active(c.Loading));
  test::RunSeconds(level.world, 2.9);
  EXPECT_TRUE(level.InScene("GamePlay"));
  test::RunSeconds(level.world, 0.2);
  EXPECT_TRUE(level.InScene("MainMenu"));
}

}  // namespace
