// The level scene's buttons: pause and its ad, task panel, typing click, links and events.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "gameplay/animal_controller.h"
#include "gameplay/game_controller.h"
#include "tests/support/level_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using state::AnimalKind;
using state::Map;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

bool Active(const GameController::ObjectRef& object) { return object && object->ActiveSelf(); }

struct GameControllerButtons : ::testing::Test {
  test::LevelWorld level;
  // Loads the level and runs one frame, in which the controller's set-up happens. Kinds, maps and
  // levels must be selected before this call, because the set-up reads them then.
  GameController& Play() {
    level.LoadLevel();
    test::RunFrames(level.world, 1);
    return level.Controller();
  }
};

// The real service over the scriptable SDK: a slot is ready once its load was filled.
TEST(GameControllerPause, ShowsAtMostOneInterstitialTheNonVideoOneFirst) {
  struct Case {
    bool nonVideo, video;
    int nonVideoShows, videoShows;
  };
  const Case cases[] = {
      {true, true, 1, 0},
      {true, false, 1, 0},
      {false, true, 0, 1},
      {false, false, 0, 0},
  };
  for (const Case& each : cases) {
    test::LevelWorld level;
    level.LoadLevel();
    test::RunFrames(level.world, 1);
    std::shared_ptr<engine::sdk::ScriptedAd> nonVideo, video;
    if (each.nonVideo) {
      level.ads->RequestNonVideoInterstitialAd();
      nonVideo = level.sdks.ads.Fill(test::kNonVideoUnit);
    }
    if (each.video) {
      level.ads->RequestVideoInterstitialAd();
      video = level.sdks.ads.Fill(test::kVideoUnit);
    }
    // Taken after the requests above, so a load started by Pausebutt itself would show up as a
    // larger count.
    const std::size_t loadsBefore = level.sdks.ads.Loads().size();
    GameController& c = level.Controller();
    c.Pausebutt();
    EXPECT_EQ(nonVideo ? nonVideo->shows : 0, each.nonVideoShows) << each.nonVideo << each.video;
    EXPECT_EQ(video ? video->shows : 0, each.videoShows) << each.nonVideo << each.video;
    EXPECT_EQ(level.sdks.ads.Loads().size(), loadsBefore) << "the pause button never asks for a load";
    EXPECT_TRUE(Active(c.ResumePanel));
    EXPECT_EQ(level.world.GetTime().timeScale, 0);
    c.Resumebutt();
    EXPECT_FALSE(Active(c.ResumePanel));
    EXPECT_EQ(level.world.GetTime().timeScale, 1);
  }
}

TEST_F(GameControllerButtons, TheTaskPanelButtonShowsTheFirstSelectedKindsPanelOnly) {
  level.Select(AnimalKind::Dino, Map::Village, 4);
  level.Select(AnimalKind::Bear, Map::City, 2);
  GameController& c = Play();
  // The set-up has already opened the panels of the selected levels. Closing both lists makes sure
  // that what is active afterwards was opened by the button.
  for (const auto& panels : {c.DinoVillagePanel, c.BearCityPanel}) {
    for (const auto& panel : panels) panel->SetActive(false);
  }
  // Both kinds are selected; Dino comes before Bear in the kind order, so its Village panel 4
  // opens and Bear's City panel 2 stays shut.
  c.Instructiobutt();
  EXPECT_TRUE(Active(c.DinoVillagePanel[4]));
  EXPECT_FALSE(Active(c.BearCityPanel[2]));
}

TEST_F(GameControllerButtons, TheTaskPanelButtonDoesNothingWithoutAKindAMapOrAValidLevel) {
  const auto anyPanelShown = [](const GameController& c) {
    for (AnimalKind kind : state::kAllKinds) {
      for (Map map : state::kAllMaps) {
        // Slots gives pointers to members, and .* applies them to this controller, so one loop
        // covers the panel lists of all kinds and maps.
        for (const auto& panel : c.*GameController::Slots(kind, map).panels) {
          if (Active(panel)) return true;
        }
      }
    }
    return false;
  };
  GameController& c = Play();
  c.Instructiobutt();  // no kind selected
  EXPECT_FALSE(anyPanelShown(c));
  state::SelectionFlag(AnimalKind::Tiger) = 1;  // selected, but no map chosen
  c.Instructiobutt();
  EXPECT_FALSE(anyPanelShown(c));
  // Now kind and map are both set, but level 10 is one past the last index, 9, so there is no
  // panel to open.
  level.prefs->SetInt(state::MapFlagKey(AnimalKind::Tiger, Map::City), 1);
  level.prefs->SetInt(state::LevelKey(AnimalKind::Tiger, Map::City), 10);
  const test::QuietLog quiet;
  c.Instructiobutt();
  EXPECT_FALSE(anyPanelShown(c));
}

TEST_F(GameControllerButtons, TheTypingClickPlaysOnTheControllersSourceAndMayOverlap) {
  GameController& c = Play();
  level.audioOutput->Clear();
  c.Typerclip_();
  c.Typerclip_();
  std::vector<std::string> clicks;
  for (const auto& play : level.audioOutput->Plays()) {
    // Other sources may have played in the meantime; the count takes the controller's own source.
    // The two calls have no frame between them, so the second click must not replace or wait for
    // the first.
    if (play.source.Get() == c.audi.Get()) clicks.push_back(play.clip);
  }
  EXPECT_THAT(clicks, ElementsAre("click", "click"));
}

TEST_F(GameControllerButtons, LinksOpenOnlyWebAddresses) {
  GameController& c = Play();
  test::LogCapture log{engine::log::Level::Warning};
  c.Refrence("https://play.example.com/store?id=stomptown");
  c.Refrence("file:///etc/passwd");
  c.Refrence("https://example.com/a; rm -rf ~");
  c.Refrence("");
  EXPECT_THAT(level.openedPages, ElementsAre("https://play.example.com/store?id=stomptown"));
  EXPECT_EQ(log.lines.size(), 3u) << "each refusal is logged";
}

TEST_F(GameControllerButtons, TheEventButtonForwardsItsNameToTheAdService) {
  GameController& c = Play();
  // The set-up raises events of its own, so the check is for one more than before and not for a
  // total.
  const std::size_t before = level.sdks.analytics.Events().size();
  c.Analytics_Logevent("pause_click");
  ASSERT_EQ(level.sdks.analytics.Events().size(), before + 1);
  EXPECT_EQ(level.sdks.analytics.Events().back(), "pause_click");
}

TEST_F(GameControllerButtons, TheAttackControlsSpendEnergyAndShowTheEatMessage) {
  level.Select(AnimalKind::Dino, Map::City, 0);
  GameController& c = Play();
  // Energy starts at 100 and a press costs 20: one press leaves 80, four more leave 0. Attack1 is
  // then hidden, and Attack2 answers a click with the eat message.
  ASSERT_TRUE(c.Attack1->GetComponent<engine::Button>()->Click());
  EXPECT_EQ(c.Health(), 80);
  for (int i = 0; i < 4; ++i) c.Attack1->GetComponent<engine::Button>()->Click();
  EXPECT_EQ(c.Health(), 0);
  EXPECT_FALSE(Active(c.Attack1));
  ASSERT_TRUE(c.Attack2->GetComponent<engine::Button>()->Click());
  EXPECT_TRUE(Active(c.EatSomeAnimal));
}

TEST_F(GameControllerButtons, TheAttackControlShowsTheAttackClipForAMomentAfterTheLatestPress) {
  level.Select(AnimalKind::Gorilla, Map::Village, 2);
  GameController& c = Play();
  AnimalController& movement = *c.GorillaCurrentPlayer->GetComponent<AnimalController>();
  const engine::ClipPlayer& clips = *c.GorillaCurrentPlayer->GetComponent<engine::ClipPlayer>();
  c.AttackButton_();
  EXPECT_TRUE(movement.Attack);
  test::RunFrames(level.world, 1);
  EXPECT_EQ(clips.Mixer().Target(), "Attack");
  // The second press comes a little over 0.4 s after the first. At 0.8 s the attack still runs,
  // and 0.65 s after the second press it is over, so the time counts from the latest press. Two
  // presses at 20 leave energy 60.
  test::RunSeconds(level.world, 0.4);
  c.AttackButton_();
  test::RunSeconds(level.world, 0.4);
  EXPECT_TRUE(movement.Attack) << "the second press keeps it";
  test::RunSeconds(level.world, 0.25);
  EXPECT_FALSE(movement.Attack);
  EXPECT_EQ(c.Health(), 60);
  // The mixer's target follows Attack on the next frame, so one must run before Idle can be seen.
  test::RunFrames(level.world, 1);
  EXPECT_EQ(clips.Mixer().Target(), "Idle");
}

TEST(GameControllerWithoutAds, EveryAdAndEventCallIsSkipped) {
  test::LevelWorld level;
  // The service has to be gone before the level loads, so that the set-up too runs without it; the
  // frame lets the destruction finish.
  level.ads->GetObject().GetWorld().Destroy(level.ads->GetObject());
  test::RunFrames(level.world, 1);
  ASSERT_FALSE(AdsManager::Instance);
  level.Select(AnimalKind::Bear, Map::Village, 0);
  level.LoadLevel();
  test::RunFrames(level.world, 1);
  GameController& c = level.Controller();
  c.Pausebutt();
  c.Analytics_Logevent("x");
  EXPECT_EQ(c.BearCurrentPlayer->ActiveSelf(), true);
}

}  // namespace
