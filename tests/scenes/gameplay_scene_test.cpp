// The GamePlay scene played headless: its panels and bars, the map's edge, and a level played to
// its end both ways.
#include "scenes/gameplay/gameplay_scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "ads/ads_strategy.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/render/scene_render.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"
#include "gameplay/animal_attack.h"
#include "gameplay/animal_attck_main.h"
#include "gameplay/game_controller.h"
#include "gameplay/level_targets.h"
#include "scenes/gameplay/detail.h"
#include "scenes/map_bounds.h"
#include "scenes/scene_list.h"
#include "state/progress.h"
#include "state/services.h"
#include "tests/support/log_capture.h"
#include "tests/support/recorder.h"
#include "tests/support/scripted_ads.h"

namespace {

using state::AnimalKind;
using state::Map;

struct GamePlay : ::testing::Test {
  std::vector<std::string> loud;
  std::unique_ptr<engine::prefs::PreferenceStore> prefs = engine::prefs::MakeMemoryStore();
  engine::GameServices game{*prefs};
  test::ScriptedSdks sdks;
  engine::Runtime runtime;
  engine::World& world = runtime.GetWorld();
  test::LogHook hook{[this](engine::log::Level level, std::string_view subsystem, std::string_view message) {
    if (level > engine::log::Level::Info)
      loud.push_back(std::string(subsystem) + ": " + std::string(message));
  }};

  GamePlay() {
    state::BeginRun();
    world.GetServices().game = &game;
    sdks.ProvideTo(world);
    scenes::RegisterScenes(world, {});
  }

  void Play(AnimalKind kind, Map map, int level, bool firstPlay = false) {
    if (!firstPlay) prefs->SetInt(state::keys::kTutorial, 1);
    scenes::SelectLevel(*prefs, kind, map, level);
    world.LoadSceneNow(scenes::kGamePlayScene);
    test::RunFrames(world, 2);
  }
  GameController& Controller() { return *GameController::Instance; }
  engine::Object& Animal() { return *world.FindWithTag("Animal"); }
  engine::Object& Level(AnimalKind kind, Map map, int level) {
    return *(Controller().*GameController::Slots(kind, map).levels)[static_cast<std::size_t>(level)];
  }
  engine::Object& TaskPanel(AnimalKind kind, Map map, int level) {
    return *(Controller().*GameController::Slots(kind, map).panels)[static_cast<std::size_t>(level)];
  }
  // Puts the player's mouth on each prey of `kind` under `level`, one every few frames.
  void EatAll(engine::Object& level, int code) {
    std::vector<engine::Ref<engine::Object>> prey;
    for (std::size_t i = 0; i < level.Find("Prey")->ChildCount(); ++i) {
      engine::Object* each = level.Find("Prey")->Child(i);
      if (auto* attack = each->GetComponent<AnimalAttack>(); attack && attack->ID == code)
        prey.emplace_back(*each);
    }
    for (auto& each : prey) {
      if (!each) continue;
      const glm::vec3 mouth = Animal().Find("Mouth")->Position() - Animal().Position();
      Animal().SetPosition(each->Position() - mouth);
      test::RunFrames(world, 3);
    }
  }
};

TEST_F(GamePlay, ShowsTheMapsBarTheTaskPanelTypingItsMissionAndTheAdTimer) {
  Play(AnimalKind::Bear, Map::Village, 4);
  EXPECT_TRUE(Controller().Villagetextbar->ActiveInHierarchy());
  EXPECT_FALSE(Controller().Citytextbar->ActiveInHierarchy());
  EXPECT_FALSE(Controller().City->ActiveSelf());
  engine::Object& panel = TaskPanel(AnimalKind::Bear, Map::Village, 4);
  ASSERT_TRUE(panel.ActiveInHierarchy());
  const std::string mission =
      scenes::gameplay_scene::MissionText(gameplay::LevelTargets(AnimalKind::Bear, Map::Village, 4));
  EXPECT_EQ(mission, "Eat 3 sheep and 2 cows. Mind the rangers!");
  // The mission is typed out over time, so the label equals the full text only after a wait.
  test::RunSeconds(world, 8);
  EXPECT_EQ(panel.Find("Mission")->GetComponent<engine::TextLabel>()->text, mission);
  engine::Button& go = *panel.Find("Go")->GetComponent<engine::Button>();
  ASSERT_TRUE(go.CanClick());
  go.Click();
  EXPECT_FALSE(panel.ActiveSelf());
  // The same panel object that Go has just hidden must come back, not a new one.
  ASSERT_TRUE(engine::UiSystem::Click(world, "HUD/Task"));
  EXPECT_TRUE(panel.ActiveSelf()) << "the ? button shows it again";

  AdsStrategy* timer = AdsStrategy::Instance.Get();
  ASSERT_NE(timer, nullptr);
  ASSERT_TRUE(timer->Loading);
  EXPECT_NE(timer->Loading->GetComponent<OnEnableAds>(), nullptr);
  EXPECT_FALSE(timer->Loading->ActiveSelf());
  EXPECT_TRUE(loud.empty()) << loud.front();
}

// The pause panel and the loading overlay each cover the task panel, its GO button and the ? button
// the scene adds to the HUD: those draw beneath the cover and answer no tap through it.
TEST_F(GamePlay, ThePausePanelAndTheLoadingOverlayCoverTheTaskPanelsAndTakeTheirClicks) {
  struct Cover {
    const char* name;
    engine::Ref<engine::Object> GameController::*panel;
  };
  for (const Cover cover : {Cover{"pause panel", &GameController::ResumePanel},
                            Cover{"loading overlay", &GameController::Loading}}) {
    SCOPED_TRACE(cover.name);
    Play(AnimalKind::Dino, Map::City, 0);
    engine::UiSystem& ui = runtime.Ui();
    engine::Object& panel = TaskPanel(AnimalKind::Dino, Map::City, 0);
    ASSERT_TRUE(panel.ActiveInHierarchy());
    const auto taskButton = ui.RectOf(world, *world.Find("HUD/Task"));
    const auto goButton = ui.RectOf(world, *panel.Find("Go"));
    ASSERT_TRUE(taskButton && goButton);
    engine::Object& shade = *(Controller().*cover.panel);
    shade.SetActive(true);
    const auto covering = ui.RectOf(world, shade);
    ASSERT_TRUE(covering);

    int coverAt = -1, lastButtonAt = -1;
    const auto& commands = ui.BuildDrawList(world);
    for (std::size_t i = 0; i < commands.size(); ++i) {
      const engine::DrawKind kind = commands[i].kind;
      if (kind == engine::DrawKind::Panel && commands[i].rect == *covering && coverAt < 0)
        coverAt = static_cast<int>(i);
      if (kind == engine::DrawKind::Button &&
          (commands[i].rect == *taskButton || commands[i].rect == *goButton))
        lastButtonAt = static_cast<int>(i);
    }
    EXPECT_GE(lastButtonAt, 0);
    EXPECT_GT(coverAt, lastButtonAt) << "a task button draws over the cover";

    // A tap may land on a button of the cover itself (RESUME closes the pause panel), so the cover
    // goes up again before each tap and only the task buttons' own effects are checked.
    ui.ClickAt(world, goButton->Center());
    EXPECT_TRUE(panel.ActiveSelf()) << "GO answered through the cover";
    panel.SetActive(false);
    shade.SetActive(true);
    ui.ClickAt(world, taskButton->Center());
    EXPECT_FALSE(panel.ActiveSelf()) << "the ? button answered through the cover";
  }
}

// A message still up when the level is paused ("LEVEL COMPLETE!" through the completion wait) is
// part of the play the pause panel covers: it draws beneath the panel, never over PAUSED or RESUME.
TEST_F(GamePlay, ThePausePanelDrawsOverTheLevelsMessages) {
  Play(AnimalKind::Dino, Map::City, 0);
  engine::UiSystem& ui = runtime.Ui();
  engine::Object& panel = *Controller().ResumePanel;
  for (const char* name : {"EatSomeAnimal", "LevelCompleted", "LevelFailed"}) {
    SCOPED_TRACE(name);
    engine::Object& message = *world.Find(std::string("HUD/") + name);
    message.SetActive(true);
    panel.SetActive(true);
    const auto messageRect = ui.RectOf(world, message);
    const auto panelRect = ui.RectOf(world, panel);
    ASSERT_TRUE(messageRect && panelRect);
    int messageAt = -1, panelAt = -1;
    const auto& commands = ui.BuildDrawList(world);
    for (std::size_t i = 0; i < commands.size(); ++i) {
      const engine::DrawKind kind = commands[i].kind;
      if (kind == engine::DrawKind::Text && commands[i].rect == *messageRect) messageAt = static_cast<int>(i);
      if (kind == engine::DrawKind::Panel && commands[i].rect == *panelRect && panelAt < 0)
        panelAt = static_cast<int>(i);
    }
    EXPECT_GE(messageAt, 0);
    EXPECT_GT(panelAt, messageAt) << "the message draws over the pause panel";
    message.SetActive(false);
  }
}

// The pause button is one of the controls a shade covers, and Space and Escape stand for taps on
// the attack and pause controls, so a cover that takes those taps takes the keys too: no attack
// spends energy behind the pause panel, and no pause opens (freezing the wait behind it) under the
// loading overlay, the tutorial or the ad countdown.
TEST_F(GamePlay, TheKeysReachNoControlACoverHidesFromTaps) {
  struct Cover {
    const char* path;
    bool pauseCovered;  // the pause panel itself takes Escape: its RESUME is on top
  };
  for (const Cover cover : {Cover{"HUD/ResumePanel", false}, Cover{"LoadingOverlay/Loading", true},
                            Cover{"HUD/Tutorial", true}, Cover{"HUD/AdsCountdown", true}}) {
    SCOPED_TRACE(cover.path);
    Play(AnimalKind::Dino, Map::City, 0);
    engine::Input& input = runtime.GetInput();
    engine::Object* shade = world.Find(cover.path);
    ASSERT_NE(shade, nullptr);
    shade->SetActive(true);
    test::RunFrames(world, 1);
    input.PressButton("Attack");
    test::RunFrames(world, 2);
    EXPECT_EQ(Controller().Health(), 100) << "Space attacked behind the cover";
    if (!cover.pauseCovered) continue;
    input.PressButton("Pause");
    test::RunFrames(world, 2);
    EXPECT_FALSE(Controller().ResumePanel->ActiveSelf()) << "Escape paused under the cover";
    EXPECT_GT(world.GetTime().timeScale, 0);
    const auto pauseButton = runtime.Ui().RectOf(world, *world.Find("HUD/Pause"));
    ASSERT_TRUE(pauseButton);
    runtime.Ui().ClickAt(world, pauseButton->Center());
    EXPECT_FALSE(Controller().ResumePanel->ActiveSelf()) << "the pause button answered through the cover";
  }

  // Uncovered, the same keys attack, pause and resume.
  Play(AnimalKind::Dino, Map::City, 0);
  engine::Input& input = runtime.GetInput();
  input.PressButton("Attack");
  test::RunFrames(world, 2);
  EXPECT_LT(Controller().Health(), 100);
  input.PressButton("Pause");
  test::RunFrames(world, 2);
  EXPECT_TRUE(Controller().ResumePanel->ActiveSelf());
  input.PressButton("Pause");
  test::RunFrames(world, 2);
  EXPECT_FALSE(Controller().ResumePanel->ActiveSelf());
}

// On a phone's screen one thumb steers on the joystick while the other holds the attack control:
// the attack answers as the thumb lands, once, and the animal walks on under the other thumb.
TEST_F(GamePlay, TwoThumbsSteerAndAttackAtOnceOnAPhonesScreen) {
  Play(AnimalKind::Dino, Map::City, 0);
  runtime.Ui().SetWindowSize(2532, 1170);
  engine::Object& panels = *world.Find("HUD/TaskPanel");
  for (std::size_t i = 0; i < panels.ChildCount(); ++i) {
    engine::Object& panel = *panels.Child(i);
    if (!panel.ActiveSelf()) continue;
    const auto go = runtime.Ui().RectOf(world, *panel.Find("Go"));
    ASSERT_TRUE(go && runtime.Ui().ClickAt(world, go->Center()));
  }
  test::RunFrames(world, 2);
  const auto pad = runtime.Ui().RectOf(world, *world.Find("HUD/Joystick"));
  const auto attack = runtime.Ui().RectOf(world, *world.Find("HUD/Attack"));
  ASSERT_TRUE(pad && attack);
  engine::Input& input = runtime.GetInput();
  const glm::vec3 start = Animal().Position();

  runtime.Ui().PointerDown(1, pad->Center());
  runtime.Ui().PointerMove(1, pad->Center() - glm::vec2(0, pad->size.y / 2));  // all the way up
  runtime.Ui().PointerDown(2, attack->Center());
  test::RunFrames(world, 1);
  EXPECT_NEAR(input.GetAxis("Vertical"), 1, 1e-3f);
  EXPECT_TRUE(input.GetButton("Attack"));
  EXPECT_EQ(Controller().Health(), 80) << "one attack as the thumb lands";
  test::RunSeconds(world, 2);
  EXPECT_EQ(Controller().Health(), 80) << "holding is not attacking again";
  EXPECT_GT(glm::distance(Animal().Position(), start), 1.0f) << "the animal walks on under the other thumb";

  runtime.Ui().PointerUp(2, attack->Center());
  test::RunFrames(world, 1);
  EXPECT_FALSE(input.GetButton("Attack"));
  EXPECT_NEAR(input.GetAxis("Vertical"), 1, 1e-3f) << "the attack thumb's lift leaves the joystick";
  EXPECT_EQ(Controller().Health(), 80) << "and does not attack again";
  runtime.Ui().PointerUp(1, pad->Center());
  test::RunFrames(world, 1);
  EXPECT_EQ(input.GetAxis("Vertical"), 0);
}

TEST_F(GamePlay, TheFirstPlayShowsTheTutorialThenTheTaskPanel) {
  // Passing true leaves the tutorial unseen, the condition for the tutorial to open instead of the
  // task panel.
  Play(AnimalKind::Dino, Map::City, 0, true);
  engine::Object& tutorial = *Controller().Tutorial;
  EXPECT_TRUE(tutorial.ActiveSelf());
  EXPECT_FALSE(Controller().TaskPanel->ActiveSelf());
  // One click has two effects: it hides the tutorial and opens the task panel of the chosen level.
  ASSERT_TRUE(engine::UiSystem::Click(world, "HUD/Tutorial/GotIt"));
  EXPECT_FALSE(tutorial.ActiveSelf());
  EXPECT_TRUE(TaskPanel(AnimalKind::Dino, Map::City, 0).ActiveInHierarchy());
}

// Beneath the ad countdown and the interstitial it brings, the level stands still: a ranger two
// units from the animal catches nothing until both are gone, though the countdown still reads 3, 2,
// 1, 0 over its 4 s and then shows the ad. Once play goes on, the ranger makes its catch.
TEST_F(GamePlay, ACaptorTwoUnitsAwayCatchesNothingBeneathTheAdCountdownOrItsAd) {
  Play(AnimalKind::Gorilla, Map::Village, 9);
  AdsManager& ads = *AdsManager::Instance;
  ads.RequestNonVideoInterstitialAd();
  std::shared_ptr<engine::sdk::ScriptedAd> interstitial = sdks.ads.Fill(sdks.ads.testIds.interstitial);
  ASSERT_NE(interstitial, nullptr);
  AdsStrategy& timer = *AdsStrategy::Instance;
  timer.timer = AdsStrategy::kOpenAfter;
  test::RunFrames(world, 1);
  engine::Object& countdown = *timer.Loading;
  ASSERT_TRUE(countdown.ActiveSelf());
  engine::Object* ranger = Level(AnimalKind::Gorilla, Map::Village, 9).Find("Captors/Ranger");
  ASSERT_NE(ranger, nullptr);
  Animal().SetPosition(ranger->Position() + ranger->Forward() * 2.0f);

  const engine::TextLabel& label = *countdown.Find("Text")->GetComponent<engine::TextLabel>();
  std::vector<std::string> shown;
  int frames = 0;
  while (countdown.ActiveSelf() && frames < 600) {
    test::RunFrames(world, 1);
    ++frames;
    if (shown.empty() || shown.back() != label.text) shown.push_back(label.text);
  }
  EXPECT_EQ(GameController::GameOver, 0) << "caught beneath the countdown";
  EXPECT_NEAR(frames, 4 * 60, 1);
  EXPECT_EQ(shown, (std::vector<std::string>{"Ad is loading... 3", "Ad is loading... 2", "Ad is loading... 1",
                                             "Ad is loading... 0"}));
  EXPECT_EQ(interstitial->shows, 1);

  runtime.SetPaused(engine::Runtime::PauseSource::FullScreenAd, true);  // as the ad takes the screen
  test::RunSeconds(world, 5);
  EXPECT_EQ(GameController::GameOver, 0) << "caught beneath the interstitial";
  interstitial->RaiseClosed();
  runtime.SetPaused(engine::Runtime::PauseSource::FullScreenAd, false);
  test::RunSeconds(world, 3);
  EXPECT_EQ(GameController::GameOver, 2) << "the ranger was in reach all along";
}

// The tutorial holds the level while the player reads it, and still closes itself after its 20 s.
TEST_F(GamePlay, ACaptorTwoUnitsAwayCatchesNothingBeneathTheTutorial) {
  Play(AnimalKind::Gorilla, Map::Village, 9, true);
  engine::Object& tutorial = *Controller().Tutorial;
  ASSERT_TRUE(tutorial.ActiveSelf());
  engine::Object* ranger = Level(AnimalKind::Gorilla, Map::Village, 9).Find("Captors/Ranger");
  ASSERT_NE(ranger, nullptr);
  Animal().SetPosition(ranger->Position() + ranger->Forward() * 2.0f);
  test::RunSeconds(world, 19.9);
  EXPECT_TRUE(tutorial.ActiveSelf());
  EXPECT_EQ(GameController::GameOver, 0) << "caught beneath the tutorial";
  test::RunSeconds(world, 0.2);
  EXPECT_FALSE(tutorial.ActiveSelf());
  EXPECT_TRUE(Controller().TaskPanel->ActiveSelf());
  test::RunSeconds(world, 3);
  EXPECT_EQ(GameController::GameOver, 2);
}

TEST_F(GamePlay, TheAnimalCannotRunOffTheMap) {
  Play(AnimalKind::Tiger, Map::City, 0);
  // The overrides stay in force for the whole 40 simulated seconds, and the position is then
  // tested against the bounds, edges included.
  runtime.GetInput().SetAxisOverride("Vertical", 1);
  runtime.GetInput().SetAxisOverride("Horizontal", 0.2f);
  test::RunSeconds(world, 40);
  const auto* bounds = world.Find("Bounds")->GetComponent<scenes::MapBounds>();
  const glm::vec3 at = Animal().Position();
  EXPECT_TRUE(at.x >= bounds->minX && at.x <= bounds->maxX && at.z >= bounds->minZ && at.z <= bounds->maxZ);
}

// The land past the edge: on every side of both maps, all of it outside the wall or hedge, none of
// it a shadow caster, and a few dozen pieces at most.
TEST_F(GamePlay, BeyondEachMapsEdgeStandsLandOnEverySideThatCastsNoShadow) {
  Play(AnimalKind::Dino, Map::City, 0);
  for (const char* map : {"City", "Village"}) {
    const engine::Object* far = world.Find(std::string(map) + "/Beyond");
    ASSERT_NE(far, nullptr) << map;
    const float edge = std::string(map) == "City" ? 120 : 106;  // the walkable half-width
    bool sides[4] = {};
    EXPECT_LE(far->ChildCount(), 160u) << map;
    for (std::size_t i = 0; i < far->ChildCount(); ++i) {
      const engine::Object& piece = *far->Child(i);
      const glm::vec3 at = piece.Position();
      const glm::vec3 half = piece.LocalScale() * 0.5f;
      EXPECT_TRUE(std::abs(at.x) - half.x > edge || std::abs(at.z) - half.z > edge ||
                  std::max(std::abs(at.x), std::abs(at.z)) > edge + 30)
          << map << ": a piece at " << at.x << "," << at.z << " reaches into the map";
      EXPECT_FALSE(piece.GetComponent<engine::MeshRenderer>()->castsShadow) << map;
      sides[at.z < -edge ? 0 : at.z > edge ? 1 : at.x < -edge ? 2 : at.x > edge ? 3 : 0] = true;
    }
    for (bool side : sides) EXPECT_TRUE(side) << map << ": a side with nothing beyond it";
  }
}

TEST_F(GamePlay, EatingTheMenFinishesCityLevelOne) {
  Play(AnimalKind::Dino, Map::City, 0);
  ASSERT_EQ(Controller().MaleDeadnumber, 1);
  // Code 2 selects the men among the prey; the counter runs down from 1 to 0 as they are eaten.
  EatAll(Level(AnimalKind::Dino, Map::City, 0), 2);
  EXPECT_EQ(Controller().MaleDeadnumber, 0);
  EXPECT_EQ(GameController::GameOver, 1);
  // The change of scene follows the win with a delay, so the test runs on before reading the scene
  // name.
  test::RunSeconds(world, 6.1);
  EXPECT_EQ(world.ActiveSceneName(), "GameOver");
  EXPECT_TRUE(loud.empty()) << loud.front();
}

TEST_F(GamePlay, VillageLevelTenEndsEitherWay) {
  Play(AnimalKind::Gorilla, Map::Village, 9);
  engine::Object& level = Level(AnimalKind::Gorilla, Map::Village, 9);
  // All three prey kinds have to be eaten, one code after another, before the level counts as won.
  for (int code : {3, 4, 5}) EatAll(level, code);
  EXPECT_EQ(GameController::GameOver, 1) << "sheep, rabbits and cows eaten";

  Play(AnimalKind::Gorilla, Map::Village, 9);
  // Looked up again because the second Play reloaded the scene; the reference taken above belongs
  // to the first load.
  engine::Object* ranger = Level(AnimalKind::Gorilla, Map::Village, 9).Find("Captors/Ranger");
  ASSERT_NE(ranger, nullptr);
  // Puts the animal 2 units ahead of the ranger, along the direction it faces.
  Animal().SetPosition(ranger->Position() + ranger->Forward() * 2.0f);
  test::RunFrames(world, 3);
  EXPECT_EQ(GameController::GameOver, 2) << "caught";
}

}  // namespace
