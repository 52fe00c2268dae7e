// The four level-selection panels run through one table of kinds.
#include "menus/level_selection.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/menus/menu_world.h"

namespace {

using menus::LevelSelectionScreen;
using state::AnimalKind;
using state::Map;
using test::MenuWorld;

struct KindCase {
  AnimalKind kind;
  // The panels are four different component types, so each row brings its own function to add one
  // and hands it back as the common base.
  std::function<LevelSelectionScreen&(engine::Object&)> add;
  // Written out in full and not built from the kind's name, because the spellings vary: the
  // gorilla panel uses grilla_citylv. The level number is appended to the prefix.
  std::string cityEvent, villageEvent;  // prefixes
};

// The table is built once, on the first call, and shared from then on. Some tests pick a row by
// index, so its order matters: 0 is Dino, 1 Bear, 2 Gorilla and 3 Tiger.
const std::vector<KindCase>& Kinds() {
  static const std::vector<KindCase> kinds = {
      {AnimalKind::Dino,
       [](engine::Object& o) -> LevelSelectionScreen& { return o.AddComponent<LevelSelection_dino>(); },
       "dino_citylv", "dino_rurallv"},
      {AnimalKind::Bear,
       [](engine::Object& o) -> LevelSelectionScreen& { return o.AddComponent<LevelSelection_bear>(); },
       "bear_citylv", "bear_rurallv"},
      {AnimalKind::Gorilla,
       [](engine::Object& o) -> LevelSelectionScreen& { return o.AddComponent<LevelSelection_gorilla>(); },
       "grilla_citylv", "grilla_rurallv"},
      {AnimalKind::Tiger,
       [](engine::Object& o) -> LevelSelectionScreen& { return o.AddComponent<LevelSelection_tiger>(); },
       "tiger_citylv", "tiger_rurallv"},
  };
  return kinds;
}

// A panel with `buttons` level buttons per map, each with a label (child 0) and a lock badge
// (child 1), every badge shown; the overlay hidden.
LevelSelectionScreen& BuildPanel(MenuWorld& menu, const KindCase& each, int buttons = state::kLevelsPerMap) {
  return menu.Build([&](engine::World& w) -> LevelSelectionScreen& {
    engine::Object& root = w.CreateObject("LevelSelection");
    LevelSelectionScreen& panel = each.add(root);
    for (int i = 0; i < buttons; ++i) {
      panel.levelButton_1.push_back(MenuWorld::MakeButton(w, "City" + std::to_string(i), &root, 2));
      panel.levelButton_2.push_back(MenuWorld::MakeButton(w, "Village" + std::to_string(i), &root, 2));
    }
    panel.loading = MenuWorld::Make(w, "Loading", &root, false);
    return panel;
  });
}

// One entry for each button in level order, where true means that the lock badge is shown.
std::vector<bool> Badges(const LevelSelectionScreen::ButtonList& buttons) {
  std::vector<bool> shown;
  for (const auto& button : buttons) shown.push_back(button->GetObject().Child(1)->ActiveSelf());
  return shown;
}
// The badge list expected for a count of open levels. BadgesFrom(3, 10) is three times false and
// then seven times true. The second bound in the loop keeps a count above the number of buttons
// from writing past the end, so BadgesFrom(10, 4) is four times false.
std::vector<bool> BadgesFrom(int unlocked, int count = state::kLevelsPerMap) {
  std::vector<bool> shown(static_cast<std::size_t>(count), true);
  for (int i = 0; i < unlocked && i < count; ++i) shown[static_cast<std::size_t>(i)] = false;
  return shown;
}

TEST(LevelSelection, FirstOpeningUnlocksLevelZeroOfEachMap) {
  for (const KindCase& each : Kinds()) {
    MenuWorld menu;
    // Time is stopped first, so the check for a scale of 1 at the end proves that the panel set
    // it.
    menu.world.SetTimeScale(0);
    LevelSelectionScreen& panel = BuildPanel(menu, each);
    test::RunFrames(menu.world, 1);
    for (Map map : state::kAllMaps) EXPECT_EQ(menu.prefs->GetInt(state::UnlockKey(each.kind, map)), 1);
    EXPECT_EQ(panel.unlockLevelNum_1, 1);
    EXPECT_EQ(panel.unlockLevelNum_2, 1);
    EXPECT_EQ(Badges(panel.levelButton_1), BadgesFrom(1));
    EXPECT_EQ(Badges(panel.levelButton_2), BadgesFrom(1));
    EXPECT_EQ(menu.world.GetTime().timeScale, 1);  // the panel's start restores normal time
  }
}

TEST(LevelSelection, ALockedPressStoresTheChoiceButLoadsNothing) {
  for (const KindCase& each : Kinds()) {
    MenuWorld menu;
    LevelSelectionScreen& panel = BuildPanel(menu, each);
    test::RunFrames(menu.world, 1);
    // Nothing is stored yet, so only level 0 is open and level 4 is locked. The level and both map
    // flags are written all the same.
    panel.LevelCounter_1(4);
    EXPECT_EQ(menu.prefs->GetInt(state::LevelKey(each.kind, Map::City)), 4);
    EXPECT_EQ(menu.prefs->GetInt(state::MapFlagKey(each.kind, Map::City)), 1);
    EXPECT_EQ(menu.prefs->GetInt(state::MapFlagKey(each.kind, Map::Village)), 0);
    EXPECT_FALSE(test::Active(panel.loading));
    // Four seconds is longer than the three second delay, so a load started by the locked press
    // would have shown up by now.
    test::RunSeconds(menu.world, 4);
    EXPECT_EQ(menu.builds["GamePlay"], 0);
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(menu.Events().empty()) << menu.Events().front();

    // A later press on an unlocked level of the other map overwrites all three keys.
    panel.LevelCounter_2(0);
    EXPECT_EQ(menu.prefs->GetInt(state::LevelKey(each.kind, Map::Village)), 0);
    EXPECT_EQ(menu.prefs->GetInt(state::MapFlagKey(each.kind, Map::City)), 0);
    EXPECT_EQ(menu.prefs->GetInt(state::MapFlagKey(each.kind, Map::Village)), 1);
  }
}

TEST(LevelSelection, AnUnlockedPressRaisesItsEventAtOnceAndLoadsTheLevelThreeSecondsLater) {
  for (const KindCase& each : Kinds()) {
    for (Map map : state::kAllMaps) {
      MenuWorld menu;
      // A count of 5 opens levels 0 to 4 of the map under test, which includes the level 3 pressed
      // below.
      menu.prefs->SetInt(state::UnlockKey(each.kind, map), 5);
      LevelSelectionScreen& panel = BuildPanel(menu, each);
      test::RunFrames(menu.world, 1);
      if (map == Map::City) {
        panel.LevelCounter_1(3);
      } else {
        panel.LevelCounter_2(3);
      }
      EXPECT_TRUE(test::Active(panel.loading));
      const std::string prefix = map == Map::City ? each.cityEvent : each.villageEvent;
      // Checked before any time passes, so the event does not wait for the load. It carries the
      // level number as pressed, counted from 0, unlike the completion event of the result screen,
      // which is one higher.
      EXPECT_EQ(menu.Events(), std::vector<std::string>{prefix + "3"});
      test::RunSeconds(menu.world, 2.9);
      EXPECT_EQ(menu.builds["GamePlay"], 0);
      test::RunSeconds(menu.world, 0.2);
      EXPECT_EQ(menu.builds["GamePlay"], 1);
      // Exactly one of the two flags may be 1, and it must be that of the map whose counter was
      // called.
      EXPECT_EQ(menu.prefs->GetInt(state::MapFlagKey(each.kind, Map::City)), map == Map::City ? 1 : 0);
      EXPECT_EQ(menu.prefs->GetInt(state::MapFlagKey(each.kind, Map::Village)), map == Map::Village ? 1 : 0);
    }
  }
}

TEST(LevelSelection, UnlockCountsShowAsBadgesAndAreHeldToTheButtons) {
  struct Case {
    int stored;    // the City unlock key
    int buttons;   // per map
    int unlocked;  // levels shown without a badge
    int firstLocked;
    bool warns;
  };
  // A count of 11 is what the result screen stores after the last level; it is held to 10 with a
  // warning. With 4 buttons and a count of 10 just the badges stop at 4 and nothing is logged,
  // since the count itself is valid. A count of -2 is held to 1, so level 0 stays open.
  const Case cases[] = {
      {3, 10, 3, 3, false},                             // levels 0 to 2 open, 3 refused
      {10, 10, 10, 10, false}, {11, 10, 10, 10, true},  // after the last level of the map
      {10, 4, 4, 10, false},  // fewer buttons than the count: stop at the last button
      {-2, 10, 1, 1, true},   // a hand-edited save: level 0 stays playable
  };
  for (const Case& c : cases) {
    // A capture for each row, so the number of lines at the end belongs to that row alone.
    test::LogCapture log{engine::log::Level::Warning};
    MenuWorld menu;
    const KindCase& each = Kinds()[1];
    menu.prefs->SetInt(state::UnlockKey(each.kind, Map::City), c.stored);
    LevelSelectionScreen& panel = BuildPanel(menu, each, c.buttons);
    test::RunFrames(menu.world, 1);
    EXPECT_EQ(Badges(panel.levelButton_1), BadgesFrom(c.unlocked, c.buttons)) << c.stored;
    EXPECT_EQ(menu.prefs->GetInt(state::UnlockKey(each.kind, Map::City)), c.stored)
        << "read, never rewritten";
    // When all levels are open there is no locked one to press, so the press checks are skipped.
    if (c.firstLocked < state::kLevelsPerMap) {
      // The locked level is pressed first. The overlay stays up once an open level has been
      // pressed, so in the other order this check could not tell the two presses apart.
      panel.LevelCounter_1(c.firstLocked);
      EXPECT_FALSE(test::Active(panel.loading)) << c.stored;
      panel.LevelCounter_1(c.firstLocked - 1);
      EXPECT_TRUE(test::Active(panel.loading)) << c.stored;
    }
    EXPECT_EQ(log.lines.size(), c.warns ? 1u : 0u) << c.stored;
  }
}

TEST(LevelSelection, EachActivationReadsTheCountsAgain) {
  MenuWorld menu;
  const KindCase& each = Kinds()[2];
  LevelSelectionScreen& panel = BuildPanel(menu, each);
  test::RunFrames(menu.world, 1);
  panel.GetObject().SetActive(false);
  menu.prefs->SetInt(state::UnlockKey(each.kind, Map::Village), 4);  // the result screen raised it
  // No frame runs between this line and the checks, so the counts and badges must be refreshed by
  // the activation itself.
  panel.GetObject().SetActive(true);
  EXPECT_EQ(panel.unlockLevelNum_2, 4);
  EXPECT_EQ(Badges(panel.levelButton_2), BadgesFrom(4));
}

TEST(LevelSelection, LeavingThePanelEndsThePendingLoad) {
  MenuWorld menu;
  LevelSelectionScreen& panel = BuildPanel(menu, Kinds()[0]);
  test::RunFrames(menu.world, 1);
  // Level 0 is open from the first start, so this press leaves a load waiting for its three
  // seconds. The panel is then switched off before they have passed, and four more seconds must
  // bring no scene.
  panel.LevelCounter_1(0);
  panel.GetObject().SetActive(false);
  test::RunSeconds(menu.world, 4);
  EXPECT_EQ(menu.builds["GamePlay"], 0);
}

TEST(LevelSelection, AButtonBoundOnTheFaceToTheSharedOperationPressesItsLevel) {
  MenuWorld menu;
  // Uses the concrete panel type instead of the table, because the button is bound to a member
  // named through LevelSelection_tiger.
  LevelSelection_tiger& panel = menu.Build([](engine::World& w) -> LevelSelection_tiger& {
    engine::Object& root = w.CreateObject("LevelSelection");
    LevelSelection_tiger& made = root.AddComponent<LevelSelection_tiger>();
    for (int i = 0; i < state::kLevelsPerMap; ++i) {
      made.levelButton_2.push_back(MenuWorld::MakeButton(w, "Village" + std::to_string(i), &root, 2));
      // Each button is bound with its own i, so the click on button 6 must store level 6 and not
      // the value of a later turn of the loop.
      made.levelButton_2.back()->Bind(made, &LevelSelection_tiger::LevelCounter_2, i);
    }
    return made;
  });
  test::RunFrames(menu.world, 1);
  // Level 6 is still locked on an empty store. That does not matter here, because a locked press
  // also writes the level and the map flag, and those are what the test reads.
  ASSERT_TRUE(panel.levelButton_2[6]->Click());
  EXPECT_EQ(menu.prefs->GetInt("tLevel_2"), 6);
  EXPECT_EQ(menu.prefs->GetInt("tRural"), 1);
}

}  // namespace
