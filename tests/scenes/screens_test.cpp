// The game's road from a fresh save, pressed as a player presses it: each press goes down and up
// at the centre of the button's rect through the ui layer, so a panel lying over a button, or a
// button that is hidden, fails the road. Splash, privacy, menu with tutorial, a Dino, a City
// level; then the level won, the result with its coins, and Next.
#include "scenes/screens/screens.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"
#include "gameplay/animal_attack.h"
#include "gameplay/game_controller.h"
#include "scenes/kit/notice_panel.h"
#include "scenes/scene_list.h"
#include "state/coins.h"
#include "state/progress.h"
#include "state/services.h"
#include "tests/support/local_sdks.h"
#include "tests/support/log_capture.h"

namespace {

// Press depends on the first setting: it waits for a full-screen ad to go away and never closes
// one itself. With consent not interactive, the road needs no press to answer a consent form.
engine::sdk::LocalSdkSettings QuickAds() {
  engine::sdk::LocalSdkSettings settings;
  settings.ads.closesByItself = true;
  settings.consent.interactive = false;
  return settings;
}

struct Screens : ::testing::Test {
  std::vector<std::string> loud;
  std::vector<std::string> openedPages;
  std::unique_ptr<engine::prefs::PreferenceStore> prefs = engine::prefs::MakeMemoryStore();
  engine::GameServices game{*prefs};
  test::LocalSdkRuntime sdk{QuickAds()};
  engine::World& world = sdk.runtime.GetWorld();
  test::LogHook hook{[this](engine::log::Level level, std::string_view subsystem, std::string_view message) {
    if (level > engine::log::Level::Info)
      loud.push_back(std::string(subsystem) + ": " + std::string(message));
  }};

  Screens() {
    state::BeginRun();
    world.GetServices().game = &game;
    sdk.runtime.Ui().SetWindowSize(1280, 720);
    sdk.runtime.GetApplication().SetOpener([this](const std::string& address) {
      openedPages.push_back(address);
      return true;
    });
    scenes::RegisterScenes(world, {});
  }

  // A missing object counts as not shown, just like one that is inactive or lies under an inactive
  // parent. A negative check therefore also holds once the object is gone.
  bool Shown(const std::string& path) {
    engine::Object* object = world.Find(path);
    return object && object->ActiveInHierarchy();
  }
  // Frames until `done` holds, at most `seconds` of frames.
  bool RunUntil(const std::function<bool()>& done, double seconds = 12) {
    // The default 12 seconds are 720 frames. The condition is tested before each frame, so one
    // that already holds costs no frame at all.
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      if (done()) return true;
      world.Frame(1.0f / 60.0f);
    }
    // The last frame may be the one that fulfils the condition, so it is tested once more after
    // the loop.
    return done();
  }
  bool SceneIs(const std::string& name) {
    return RunUntil([&] { return world.ActiveSceneName() == name; });
  }
  // A press and release at the middle of the button, as a tap, once no full-screen ad covers the
  // screen (they close by themselves here, after their length).
  void Press(const std::string& path) {
    // A failed ASSERT here returns from Press alone. The calling test is marked as failed but
    // carries on with its next line.
    ASSERT_TRUE(RunUntil([&] { return !sdk.Ads().ShowingFormat(); })) << "an ad stays up";
    engine::Object* object = world.Find(path);
    ASSERT_NE(object, nullptr) << path;
    // The rect is asked for only after the ad has gone and the object was found; it is empty for a
    // button that is not on screen.
    const auto rect = sdk.runtime.Ui().RectOf(world, *object);
    ASSERT_TRUE(rect.has_value()) << path << " is not on screen";
    ASSERT_TRUE(sdk.runtime.Ui().ClickAt(world, rect->Center())) << path << " did not click";
    // The frame after the click lets the screen react before the caller checks what is shown.
    world.Frame(1.0f / 60.0f);
  }
  // Walks the player animal's mouth onto every prey of `code` under the shown level.
  void EatAll(int code) {
    // The prey are gathered before any is eaten, because catching one can change the list of
    // children being walked. Handles are kept instead of pointers, so one that disappears
    // meanwhile can be noticed and skipped.
    std::vector<engine::Ref<engine::Object>> prey;
    GameController& controller = *GameController::Instance;
    // Slots gives a pointer to the controller's member that holds the levels of a kind and map,
    // and .* applies it to this controller. Kind, map and index are fixed, so this helper serves
    // only the Dino's first City level.
    engine::Object& level =
        *(controller.*GameController::Slots(state::AnimalKind::Dino, state::Map::City).levels)[0];
    for (std::size_t i = 0; i < level.Find("Prey")->ChildCount(); ++i) {
      engine::Object* each = level.Find("Prey")->Child(i);
      if (auto* attack = each->GetComponent<AnimalAttack>(); attack && attack->ID == code)
        prey.emplace_back(*each);
    }
    for (auto& each : prey) {
      if (!each) continue;
      engine::Object& animal = *world.FindWithTag("Animal");
      // The offset is measured anew for every prey, since the animal may have turned in the frames
      // between. Taking it from the prey's position brings the mouth onto the prey.
      const glm::vec3 mouth = animal.Find("Mouth")->Position() - animal.Position();
      animal.SetPosition(each->Position() - mouth);
      // Three frames let the catch register before the animal is moved to the next prey.
      for (int frame = 0; frame < 3; ++frame) world.Frame(1.0f / 60.0f);
    }
  }
};

// A notice shown over the first screen takes every tap until its OK is pressed, stays up across a
// scene change, and is gone after OK, so the screen beneath answers again.
TEST_F(Screens, ANoticeOverTheSplashTakesEveryTapUntilItsOk) {
  world.LoadSceneNow(scenes::FirstScene());
  scenes::kit::ShowNotice(world, "YOUR SAVE", "Your saved progress could not be read.");
  ASSERT_TRUE(RunUntil([&] { return Shown("Splash/PolicyPanel/Continue"); }));
  ASSERT_TRUE(RunUntil([&] { return !sdk.Ads().ShowingFormat(); })) << "an ad stays up";
  engine::UiSystem& ui = sdk.runtime.Ui();
  const auto continueRect = ui.RectOf(world, *world.Find("Splash/PolicyPanel/Continue"));
  ASSERT_TRUE(continueRect.has_value());
  EXPECT_FALSE(ui.ClickAt(world, continueRect->Center())) << "a tap went through the notice";
  EXPECT_TRUE(Shown("Splash/PolicyPanel"));
  EXPECT_EQ(world.Find("Notice/Card/Text")->GetComponent<engine::TextLabel>()->text,
            "Your saved progress could not be read.");

  world.LoadSceneNow(scenes::kMainMenuScene);
  world.Frame(1.0f / 60.0f);
  ASSERT_TRUE(Shown("Notice/Card/OK")) << "the notice went with the first screen";
  world.LoadSceneNow(scenes::FirstScene());
  ASSERT_TRUE(RunUntil([&] { return Shown("Splash/PolicyPanel/Continue"); }));
  const auto okRect = ui.RectOf(world, *world.Find("Notice/Card/OK"));
  ASSERT_TRUE(okRect.has_value());
  EXPECT_TRUE(ui.ClickAt(world, okRect->Center()));
  world.Frame(1.0f / 60.0f);
  EXPECT_EQ(world.Find("Notice"), nullptr);
  Press("Splash/PolicyPanel/Continue");
  EXPECT_TRUE(SceneIs(scenes::kMainMenuScene));
}

TEST_F(Screens, AFreshRunGoesFromTheSplashToALevelAndOnFromItsResult) {
  world.LoadSceneNow(scenes::FirstScene());
  EXPECT_EQ(world.ActiveSceneName(), scenes::kSplashScene);
  ASSERT_TRUE(RunUntil([&] { return Shown("Splash/PolicyPanel"); }));
  Press("Splash/PolicyPanel/PrivacyPolicy");
  EXPECT_EQ(openedPages, std::vector<std::string>{std::string(scenes::kPrivacyPolicyAddress)});
  Press("Splash/PolicyPanel/Continue");
  ASSERT_TRUE(SceneIs(scenes::kMainMenuScene));

  EXPECT_TRUE(Shown("MainMenu/Tutorial")) << "a first run shows the tutorial";
  EXPECT_FALSE(Shown("MainMenu/MainMenu/Advertisement"));
  Press("MainMenu/Tutorial/Body/GotIt");
  EXPECT_FALSE(Shown("MainMenu/Tutorial"));
  Press("MainMenu/MainMenu/Play");
  ASSERT_TRUE(RunUntil([&] { return Shown("MainMenu/AnimalSelection") && !Shown("MainMenu/Loading"); }));
  Press("MainMenu/AnimalSelection/Dino");
  ASSERT_TRUE(Shown("MainMenu/AnimalPack/DinoPack/Selection"));
  EXPECT_TRUE(Shown("DinoTurntable")) << "the Dino models turn behind the screen";
  EXPECT_EQ(world.Find("MainMenu/AnimalPack/DinoPack/Selection/Coins/Total")
                ->GetComponent<engine::TextLabel>()
                ->text,
            "500")
      << "the first-run coins";
  Press("MainMenu/AnimalPack/DinoPack/Selection/Bar/Select");
  EXPECT_FALSE(Shown("DinoTurntable"));
  ASSERT_TRUE(RunUntil([&] { return Shown("MainMenu/DinoLevels") && !Shown("MainMenu/Loading"); }));
  EXPECT_FALSE(Shown("MainMenu/DinoLevels/City/Level1/Lock")) << "level 1 is open";
  EXPECT_TRUE(Shown("MainMenu/DinoLevels/City/Level2/Lock"));
  Press("MainMenu/DinoLevels/City/Level1");
  ASSERT_TRUE(SceneIs(scenes::kGamePlayScene));
  EXPECT_EQ(state::SelectionFlag(state::AnimalKind::Dino), 1);
  world.Frame(1.0f / 60.0f);
  ASSERT_TRUE(Shown("HUD/Tutorial")) << "a first level shows its tutorial, and the level waits beneath it";
  Press("HUD/Tutorial/GotIt");

  EatAll(2);
  ASSERT_EQ(GameController::GameOver, 1) << "City level 1 is its one man";
  ASSERT_TRUE(SceneIs(scenes::kGameOverScene));
  world.Frame(1.0f / 60.0f);
  ASSERT_TRUE(Shown("GameOver/CompletePanel"));
  const std::int32_t reward = state::CrossScene::propsScore + state::CrossScene::currentScore + 500;
  EXPECT_EQ(world.Find("GameOver/CompletePanel/Reward/Score")->GetComponent<engine::TextLabel>()->text,
            std::to_string(reward));
  EXPECT_EQ(state::Coins(*prefs), 500 + reward);
  Press("GameOver/CompletePanel/Next");
  ASSERT_TRUE(SceneIs(scenes::kGamePlayScene));
  EXPECT_EQ(prefs->GetInt(state::LevelKey(state::AnimalKind::Dino, state::Map::City)), 1) << "level 2 next";
  EXPECT_TRUE(loud.empty()) << loud.front();
}

}  // namespace

namespace {

// A buy without the coins opens the coin store; closing it goes back to the cards, and the kind
// opens again on its selection screen.
TEST_F(Screens, ACoinStoreOpenedByABuyClosesBackToTheAnimals) {
  // With the tutorial marked as done, the menu opens without it and the first press can reach
  // Play.
  prefs->SetInt(state::keys::kTutorial, 1);
  world.LoadSceneNow(scenes::kMainMenuScene);
  Press("MainMenu/MainMenu/Play");
  ASSERT_TRUE(RunUntil([&] { return Shown("MainMenu/AnimalSelection") && !Shown("MainMenu/Loading"); }));
  Press("MainMenu/AnimalSelection/Bear");
  EXPECT_FALSE(Shown("MainMenu/AnimalSelection")) << "the pack shows the turntable alone";
  // Next moves on from the animal shown first to one that still has to be bought, which is why the
  // bar then offers Buy.
  Press("MainMenu/AnimalPack/BearPack/Selection/Next");
  Press("MainMenu/AnimalPack/BearPack/Selection/Bar/Buy");
  ASSERT_TRUE(Shown("MainMenu/StorePanel"));
  // The refused buy must leave the first-run coins untouched.
  EXPECT_EQ(state::Coins(*prefs), 500);
  Press("MainMenu/StorePanel/Body/Close");
  EXPECT_TRUE(Shown("MainMenu/AnimalSelection"));
  EXPECT_FALSE(Shown("MainMenu/AnimalPack"));
  Press("MainMenu/AnimalSelection/Bear");
  // Select in place of Buy shows that the pack opened on an animal the player has, not on the one
  // left at the refused buy.
  EXPECT_TRUE(Shown("MainMenu/AnimalPack/BearPack/Selection/Bar/Select"));
  Press("MainMenu/AnimalPack/BearPack/Selection/Back");
  Press("MainMenu/AnimalSelection/Back");
  ASSERT_TRUE(RunUntil([&] { return Shown("MainMenu/MainMenu/Play") && !Shown("MainMenu/Loading"); }));
  EXPECT_TRUE(loud.empty()) << loud.front();
}

}  // namespace

namespace {

// The menu's music and press sounds, and the settings' sound switch silencing both.
TEST(ScreensSound, ButtonsClickAndTheMusicLoopsUntilTheSoundIsTurnedOff) {
  std::unique_ptr<engine::prefs::PreferenceStore> prefs = engine::prefs::MakeMemoryStore();
  engine::GameServices game{*prefs};
  auto output = std::make_unique<engine::RecordingOutput>();
  engine::RecordingOutput& heard = *output;
  engine::Runtime runtime(std::move(output));
  engine::World& world = runtime.GetWorld();
  state::BeginRun();
  world.GetServices().game = &game;
  prefs->SetInt(state::keys::kTutorial, 1);
  scenes::SceneSettings settings;
  settings.soundFolder = std::filesystem::path(STOMPTOWN_SOURCE_DIR) / "assets" / "sounds";
  scenes::RegisterScenes(world, settings);
  world.LoadSceneNow(scenes::kMainMenuScene);
  world.Frame(1.0f / 60);
  auto plays = [&](const std::string& clip) {
    int count = 0;
    for (const auto& play : heard.HeardPlays()) count += play.clip.starts_with(clip) && !play.stopped ? 1 : 0;
    return count;
  };
  EXPECT_EQ(plays("menu_music"), 1);
  ASSERT_TRUE(engine::UiSystem::Click(world, "MainMenu/MainMenu/Settings"));
  EXPECT_EQ(plays("click_"), 1);
  ASSERT_TRUE(engine::UiSystem::Click(world, "MainMenu/Settings/Body/Sound/Off"));
  EXPECT_EQ(prefs->GetInt(state::keys::kSound), 1);
  EXPECT_FALSE(world.Find("Sound/SoundManager")->ActiveSelf());
  ASSERT_TRUE(engine::UiSystem::Click(world, "MainMenu/Settings/Body/Close"));
  EXPECT_EQ(plays("click_"), 1) << "the Off press and every later one are silent";
  EXPECT_EQ(plays("menu_music"), 0) << "the music stops with its object";
}

}  // namespace

namespace {

// Escape is Back in the menus: it presses the open panel's own close or back button, and on the
// main menu it asks whether to leave; it reaches only what a tap could.
TEST_F(Screens, EscapePressesTheOpenPanelsBackButton) {
  prefs->SetInt(state::keys::kTutorial, 1);
  world.LoadSceneNow(scenes::kMainMenuScene);
  world.Frame(1.0f / 60.0f);
  const auto escape = [&] {
    sdk.runtime.GetInput().KeyDown(engine::Key::Escape);
    world.Frame(1.0f / 60.0f);
    sdk.runtime.GetInput().KeyUp(engine::Key::Escape);
    world.Frame(1.0f / 60.0f);
  };
  const auto settled = [&](const std::string& path) {
    return RunUntil([&] {
      return Shown(path) && !Shown("MainMenu/Loading") && !Shown("MainMenu/ExitLoading") &&
             !sdk.Ads().ShowingFormat();
    });
  };
  struct Step {
    const char* open;   // a tap that opens the panel, or nothing
    const char* shown;  // the panel Escape leaves
    const char* after;  // what shows after Escape
  };
  const Step steps[] = {
      {"MainMenu/MainMenu/Store", "MainMenu/StorePanel", "MainMenu/MainMenu"},
      {"MainMenu/MainMenu/Settings", "MainMenu/Settings", "MainMenu/MainMenu"},
      {"MainMenu/MainMenu/DailyReward", "MainMenu/DailyReward", "MainMenu/MainMenu"},
      {nullptr, "MainMenu/MainMenu", "MainMenu/ExitPanel"},
      {nullptr, "MainMenu/ExitPanel", "MainMenu/MainMenu"},
      {"MainMenu/MainMenu/Play", "MainMenu/AnimalSelection", "MainMenu/MainMenu"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.shown);
    if (step.open) Press(step.open);
    ASSERT_TRUE(settled(step.shown));
    escape();
    ASSERT_TRUE(settled(step.after));
    EXPECT_FALSE(Shown(step.shown));
  }
  // A kind's screen goes back to the cards, its level selection back to the kind.
  Press("MainMenu/MainMenu/Play");
  ASSERT_TRUE(settled("MainMenu/AnimalSelection"));
  Press("MainMenu/AnimalSelection/Bear");
  escape();
  EXPECT_TRUE(Shown("MainMenu/AnimalSelection"));
  EXPECT_FALSE(Shown("MainMenu/AnimalPack"));
  Press("MainMenu/AnimalSelection/Bear");
  Press("MainMenu/AnimalPack/BearPack/Selection/Bar/Select");
  ASSERT_TRUE(settled("MainMenu/BearLevels"));
  escape();
  EXPECT_FALSE(Shown("MainMenu/BearLevels"));
  // Under a loading screen no tap reaches a button, so neither does the key.
  Press("MainMenu/AnimalSelection/Back");
  ASSERT_TRUE(Shown("MainMenu/Loading"));
  escape();
  ASSERT_TRUE(settled("MainMenu/MainMenu"));
  EXPECT_FALSE(Shown("MainMenu/ExitPanel")) << "the press under the loading screen did nothing";
  EXPECT_TRUE(loud.empty()) << loud.front();
}

}  // namespace

namespace {

// A link that finds no browser says so in a short line, which goes after a few seconds; a link
// that opens its page shows none.
TEST_F(Screens, ALinkThatFindsNoBrowserSaysSoOnScreen) {
  world.LoadSceneNow(scenes::FirstScene());
  ASSERT_TRUE(RunUntil([&] { return Shown("Splash/PolicyPanel"); }));
  Press("Splash/PolicyPanel/PrivacyPolicy");
  EXPECT_FALSE(Shown("Splash/PageNotice")) << "the page opened";
  sdk.runtime.GetApplication().SetOpener([](const std::string&) { return false; });
  const test::QuietLog quiet;
  Press("Splash/PolicyPanel/PrivacyPolicy");
  world.Frame(1.0f / 60.0f);
  EXPECT_TRUE(Shown("Splash/PageNotice"));
  EXPECT_TRUE(RunUntil([&] { return !Shown("Splash/PageNotice"); }, 5));
  EXPECT_TRUE(Shown("Splash/PolicyPanel")) << "the player can still continue";
}

}  // namespace

namespace {

// The quality chosen in the settings panel is the engine's at the next start: the engine keeps
// the level it last applied in its own settings file (not in the save) and starts there, and the
// panel's set-up still sets nothing. A level given for one run only is not kept.
TEST(ScreensQuality, TheQualityChosenInSettingsIsInEffectAtTheNextStart) {
  const test::TemporaryFolder folder;
  const std::filesystem::path file = folder.Path() / "settings.txt";
  std::unique_ptr<engine::prefs::PreferenceStore> prefs = engine::prefs::MakeMemoryStore();
  engine::GameServices game{*prefs};
  prefs->SetInt(state::keys::kTutorial, 1);
  const auto start = [&](std::optional<int> thisRun, const char* press) {
    engine::Runtime runtime;
    engine::World& world = runtime.GetWorld();
    world.GetServices().game = &game;
    runtime.OpenSettings(file, thisRun);
    const int started = runtime.Quality().GetLevel();
    state::BeginRun();
    scenes::RegisterScenes(world, {});
    world.LoadSceneNow(scenes::kMainMenuScene);
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(runtime.Quality().GetLevel(), started) << "the panel's set-up leaves the level alone";
    if (press) {
      EXPECT_TRUE(engine::UiSystem::Click(world, "MainMenu/MainMenu/Settings"));
      EXPECT_TRUE(engine::UiSystem::Click(world, std::string("MainMenu/Settings/Body/Graphics/") + press));
    }
    return started;
  };
  EXPECT_EQ(start(std::nullopt, "Low"), 1) << "a first start: the engine's own level, Medium";
  EXPECT_EQ(prefs->GetInt(state::keys::kQuality), 1) << "the panel shows LOW";
  EXPECT_EQ(start(std::nullopt, nullptr), 0) << "the next start is at Low";
  EXPECT_EQ(start(2, nullptr), 2) << "--quality high for one run";
  EXPECT_EQ(start(std::nullopt, "High"), 0) << "not kept";
  EXPECT_EQ(start(std::nullopt, nullptr), 2);
  EXPECT_EQ(prefs->GetInt(state::keys::kQuality), 3);
  std::ofstream(file) << "quality_level=9\n";
  const test::QuietLog quiet;
  EXPECT_EQ(start(std::nullopt, nullptr), 1) << "a stored level out of range is ignored";
}

}  // namespace
