// The settings panel: sound and the three quality presets.
#include "menus/settings.h"

#include <gtest/gtest.h>

#include "tests/menus/menu_world.h"

namespace {

using test::Active;
using test::MenuWorld;

// The scene shows the Medium indicator at first; the engine starts at Medium (level 1).
Settings& BuildSettings(MenuWorld& menu) {
  // The sound indicators start the wrong way round for a first run, with S_Off shown, so the panel
  // has to set them itself. SoundManager has no parent and is therefore not switched along with
  // the panel's root.
  Settings& s = menu.Build([](engine::World& w) -> Settings& {
    engine::Object& root = w.CreateObject("Settings");
    Settings& made = root.AddComponent<Settings>();
    made.SoundManager = MenuWorld::Make(w, "SoundManager", nullptr, true);
    made.S_On = MenuWorld::Make(w, "S_On", &root, false);
    made.S_Off = MenuWorld::Make(w, "S_Off", &root, true);
    made.Low = MenuWorld::Make(w, "Low", &root, false);
    made.Medium = MenuWorld::Make(w, "Medium", &root, true);
    made.High = MenuWorld::Make(w, "High", &root, false);
    return made;
  });
  // The panel reads the stored choices when it starts, which takes one frame. Preferences must be
  // set before this helper is called.
  test::RunFrames(menu.world, 1);
  return s;
}

// Always in the order Low, Medium, High, which the expected lists below follow.
std::vector<bool> Indicators(const Settings& s) { return {Active(s.Low), Active(s.Medium), Active(s.High)}; }

TEST(Settings, AFirstRunShowsSoundOnAndLeavesTheQualityAsTheSceneAndEngineHaveIt) {
  MenuWorld menu;
  Settings& s = BuildSettings(menu);
  EXPECT_TRUE(Active(s.S_On));
  EXPECT_FALSE(Active(s.S_Off));
  EXPECT_TRUE(Active(s.SoundManager));
  EXPECT_EQ(Indicators(s), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(menu.quality.GetLevel(), 1);
  EXPECT_EQ(menu.quality.ChangeCount(), 0u);
  // Reading a missing choice must not write a default, so both keys stay absent until the player
  // chooses.
  EXPECT_FALSE(menu.prefs->HasKey("sound"));
  EXPECT_FALSE(menu.prefs->HasKey("quality"));
}

TEST(Settings, EachChoiceIsStoredAndApplied) {
  struct Case {
    void (Settings::*choose)();
    const char* key;
    // The two differ by one: the store holds 1 to 3 and the engine counts 0 to 2, so High stores 3
    // and sets level 2.
    int stored, level;
    std::vector<bool> indicators;
    bool soundOn;
  };
  // The rows run in order on one panel and build on each other: the sound rows expect level 1 and
  // the Medium indicator left by the row before them. High comes first because the engine already
  // stands at Medium. For sound the stored value is reversed: 1 is off and 0 is on.
  const Case cases[] = {
      {&Settings::Quality_High, "quality", 3, 2, {false, false, true}, true},
      {&Settings::Quality_Low, "quality", 1, 0, {true, false, false}, true},
      {&Settings::Quality_Medium, "quality", 2, 1, {false, true, false}, true},
      {&Settings::Sound_Off, "sound", 1, 1, {false, true, false}, false},
      {&Settings::Sound_On, "sound", 0, 1, {false, true, false}, true},
  };
  MenuWorld menu;
  Settings& s = BuildSettings(menu);
  for (const Case& c : cases) {
    (s.*c.choose)();
    EXPECT_EQ(menu.prefs->GetInt(c.key), c.stored) << c.key << c.stored;
    EXPECT_EQ(menu.quality.GetLevel(), c.level) << c.key << c.stored;
    EXPECT_EQ(Indicators(s), c.indicators) << c.key << c.stored;
    EXPECT_EQ(Active(s.S_On), c.soundOn);
    EXPECT_EQ(Active(s.S_Off), !c.soundOn);
    EXPECT_EQ(Active(s.SoundManager), c.soundOn);
  }
  EXPECT_TRUE(menu.quality.LastApplyExpensive());
  // Taken after the table so that only the repeated choices below are measured.
  const auto changes = menu.quality.ChangeCount();
  s.Quality_Medium();  // the same choice again changes nothing further
  s.Sound_On();
  EXPECT_EQ(menu.quality.ChangeCount(), changes);
  EXPECT_EQ(Indicators(s), (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(Active(s.SoundManager));
}

TEST(Settings, ALaterStartShowsTheStoredChoicesWithoutTouchingTheEngine) {
  MenuWorld menu;
  menu.prefs->SetInt("quality", 3);
  menu.prefs->SetInt("sound", 1);
  Settings& s = BuildSettings(menu);
  EXPECT_EQ(Indicators(s), (std::vector<bool>{false, false, true}));
  EXPECT_FALSE(Active(s.S_On));
  EXPECT_TRUE(Active(s.S_Off));
  EXPECT_FALSE(Active(s.SoundManager));
  // The panel shows High while the engine stays at its own level 1: starting only displays the
  // stored choice, and the choice handlers are what apply it.
  EXPECT_EQ(menu.quality.GetLevel(), 1);
  EXPECT_EQ(menu.quality.ChangeCount(), 0u);

  MenuWorld odd;  // values no choice writes: sound on, indicators as the scene has them, a warning each
  odd.prefs->SetInt("quality", 7);
  odd.prefs->SetInt("sound", 5);
  // Must exist before the panel is built, since the warnings are logged while it starts.
  test::LogCapture log{engine::log::Level::Warning};
  Settings& t = BuildSettings(odd);
  EXPECT_EQ(Indicators(t), (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(Active(t.SoundManager));
  EXPECT_EQ(log.Count("\"quality\" = 7"), 1u);
  EXPECT_EQ(log.Count("\"sound\" = 5"), 1u);
}

}  // namespace
