// The main menu's panels, its first-run tutorial, its event and its ad pre-loading.
#include "menus/menu_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/menus/menu_world.h"

namespace {

using test::Active;
using test::MenuWorld;

// MainMenu and Adevertisement start shown and the rest hidden. The first-run check depends on
// this: the menu must hide Adevertisement itself and show Tutorial itself.
MenuManager& BuildMenu(engine::World& w) {
  engine::Object& root = w.CreateObject("MenuManager");
  MenuManager& m = root.AddComponent<MenuManager>();
  m.MainMenu = MenuWorld::Make(w, "MainMenu", &root, true);
  m.Tutorial = MenuWorld::Make(w, "Tutorial", &root, false);
  m.AnimalSelection = MenuWorld::Make(w, "AnimalSelection", &root, false);
  m.ExitPanel = MenuWorld::Make(w, "ExitPanel", &root, false);
  m.AnimalPack = MenuWorld::Make(w, "AnimalPack", &root, false);
  m.Adevertisement = MenuWorld::Make(w, "Adevertisement", &root, true);
  m.loading = MenuWorld::Make(w, "loading", &root, false);
  m.loading1 = MenuWorld::Make(w, "loading1", &root, false);
  return m;
}

// A world whose "MainMenu" scene carries the menu; the ad service starts in the first frame.
struct MainMenuScene : ::testing::Test {
  MenuWorld menu;
  // Loads the scene at once and finds the menu by its object name, which must match the name given
  // in BuildMenu. Each load builds a new menu, so tests take a new reference from every call.
  MenuManager& Load() {
    // Only the "MainMenu" scene gets a menu; for other scene names this hook builds nothing.
    menu.onBuild = [](engine::World& w, const std::string& name) {
      if (name == "MainMenu") BuildMenu(w);
    };
    menu.world.LoadSceneNow("MainMenu");
    return *menu.world.Find("MenuManager")->GetComponent<MenuManager>();
  }
  // Counts the requests made for an ad unit, whether or not an ad was ever delivered.
  std::size_t LoadsOf(const std::string& unit) const {
    std::size_t count = 0;
    for (const auto& load : menu.sdks.ads.Loads()) count += load.adUnitId == unit ? 1 : 0;
    return count;
  }
};

TEST_F(MainMenuScene, TheTutorialShowsUntilALevelHasStartedOnce) {
  MenuManager& first = Load();
  EXPECT_TRUE(Active(first.Tutorial));
  // Checked without running a frame, so the choice between the two panels must be made by the time
  // the scene load returns.
  EXPECT_FALSE(Active(first.Adevertisement));
  menu.prefs->SetInt("tutorial", 1);  // the level scene started
  MenuManager& later = Load();
  EXPECT_FALSE(Active(later.Tutorial));
  EXPECT_TRUE(Active(later.Adevertisement));
}

TEST_F(MainMenuScene, MainMenuIsRaisedOncePerLoad) {
  test::RunFrames(menu.world, 1);  // the analytics check passes
  Load();
  test::RunSeconds(menu.world, 1);
  menu.world.LoadScene("MainMenu");
  test::RunSeconds(menu.world, 1);
  EXPECT_EQ(menu.Events(), (std::vector<std::string>{"main_menu", "main_menu"}));
}

TEST_F(MainMenuScene, EachTransitionKeepsItsLoadingScreenUpForThreeSeconds) {
  struct Case {
    const char* name;
    void (MenuManager::*press)();
    // Pointers to members let one loop drive every transition, although each button works on
    // different panels.
    engine::Ref<engine::Object> MenuManager::*before;  // visible before the press
    engine::Ref<engine::Object> MenuManager::*screen;  // the loading screen
    engine::Ref<engine::Object> MenuManager::*after;   // shown after the wait, or nullptr
  };
  const Case cases[] = {
      {"PlayButt_", &MenuManager::PlayButt_, &MenuManager::MainMenu, &MenuManager::loading1,
       &MenuManager::AnimalSelection},
      {"AnimalbackButt_", &MenuManager::AnimalbackButt_, &MenuManager::AnimalSelection,
       &MenuManager::loading1, &MenuManager::MainMenu},
      {"SelectButt", &MenuManager::SelectButt, &MenuManager::AnimalPack, &MenuManager::loading1, nullptr},
      {"ExitButt_", &MenuManager::ExitButt_, &MenuManager::MainMenu, &MenuManager::loading,
       &MenuManager::ExitPanel},
  };
  for (const Case& c : cases) {
    MenuManager& m = Load();
    test::RunFrames(menu.world, 1);
    // Brings each row to its own starting point, and the order matters. PlayButt_ and ExitButt_
    // start from MainMenu itself, so hiding it after showing the row's panel would undo the setup.
    // The target is hidden last, because for AnimalbackButt_ that is MainMenu.
    m.MainMenu->SetActive(false);
    (m.*c.before)->SetActive(true);
    if (c.after) (m.*c.after)->SetActive(false);
    (m.*c.press)();
    EXPECT_FALSE(Active(m.*c.before)) << c.name;
    EXPECT_TRUE(Active(m.*c.screen)) << c.name;
    // At 2.9 seconds the loading screen must still be up and the target hidden; at 3.1 seconds the
    // two have changed places.
    test::RunSeconds(menu.world, 2.9);
    EXPECT_TRUE(Active(m.*c.screen)) << c.name;
    if (c.after) {
      EXPECT_FALSE(Active(m.*c.after)) << c.name;
    }
    test::RunSeconds(menu.world, 0.2);
    EXPECT_FALSE(Active(m.*c.screen)) << c.name;
    if (c.after) {
      EXPECT_TRUE(Active(m.*c.after)) << c.name;
    }
    // Matters most for ExitButt_, which only leads to the exit panel; ending the application is
    // left to Quit.
    EXPECT_FALSE(menu.application.QuitRequested()) << c.name;
  }
}

TEST_F(MainMenuScene, TheAnimalPanelOpensAndClosesAtOnce) {
  MenuManager& m = Load();
  m.AnimalButt_();
  EXPECT_TRUE(Active(m.AnimalPack));
  m.BackButt();
  EXPECT_FALSE(Active(m.AnimalPack));
  // This panel opens and closes without a transition, so the loading screen must stay hidden.
  EXPECT_FALSE(Active(m.loading1));
}

TEST_F(MainMenuScene, QuitLinksAndTheSilentEventButton) {
  test::RunFrames(menu.world, 1);
  MenuManager& m = Load();
  test::RunFrames(menu.world, 1);
  // Copied before the press because opening the menu raises an event of its own. The button must
  // add nothing to the list, unlike the button of the same name on the result screen, which
  // forwards its text.
  const auto events = menu.Events();
  m.Analytics_Logevent("menu_button");
  EXPECT_EQ(menu.Events(), events);
  m.Refrence("https://example.org/privacy");
  EXPECT_EQ(menu.openedPages, std::vector<std::string>{"https://example.org/privacy"});
  EXPECT_FALSE(menu.application.QuitRequested());
  m.Quit();
  EXPECT_TRUE(menu.application.QuitRequested());
}

TEST_F(MainMenuScene, ItsAdButtonsShowTheRewardedVideoAndTheInterstitial) {
  test::RunFrames(menu.world, 1);
  MenuManager& m = Load();
  // Fill needs a pending request to answer, so both slots are requested by hand here instead of
  // waiting for the menu's timed requests.
  menu.ads->RequestRewardedAd();
  menu.ads->RequestNonVideoInterstitialAd();
  auto rewarded = menu.sdks.ads.Fill(test::kRewardedUnit);
  auto interstitial = menu.sdks.ads.Fill(test::kNonVideoUnit);
  ASSERT_TRUE(rewarded && interstitial);
  m.WatchVideoCall();
  m.ShowInterSt_Ad();
  EXPECT_EQ(rewarded->shows, 1);
  EXPECT_EQ(interstitial->shows, 1);
  // Earning was never set in this store, so the 1000 is the whole amount paid for the reward.
  ASSERT_TRUE(rewarded->RaiseReward());
  EXPECT_EQ(menu.prefs->GetInt("Earning"), 1000);
}

TEST_F(MainMenuScene, DelayAdsRequestsOneSlotEveryTwoSecondsUntilTheMenuIsLeft) {
  // Listed in the order the menu requests them, because the index is compared with the number of
  // steps expected.
  const std::vector<std::string> slots = {test::kNonVideoUnit, test::kNonVideoUnit2,
                                          test::kRewardedInterstitialUnit, test::kRewardedUnit,
                                          test::kVideoUnit};
  struct Case {
    double leaveAfter;
    std::size_t requested;  // slots, in step order
  };
  // With a step every two seconds, leaving after 1 second comes before the first; after 5 seconds
  // the steps at 2 and 4 have run; after 11 seconds all five have, the last at 10.
  for (const Case& c : {Case{1, 0}, Case{5, 2}, Case{11, 5}}) {
    MenuWorld fresh;
    fresh.onBuild = [](engine::World& w, const std::string& name) {
      if (name == "MainMenu") BuildMenu(w);
    };
    test::RunFrames(fresh.world, 1);  // the service starts
    fresh.world.LoadSceneNow("MainMenu");
    test::RunSeconds(fresh.world, c.leaveAfter);
    fresh.world.LoadScene("GamePlay");
    // Longer than the whole ten-second sequence, so a step that survived leaving the menu would
    // show up as an extra load.
    test::RunSeconds(fresh.world, 12);
    for (std::size_t i = 0; i < slots.size(); ++i) {
      std::size_t loads = 0;
      for (const auto& load : fresh.sdks.ads.Loads()) loads += load.adUnitId == slots[i] ? 1 : 0;
      EXPECT_EQ(loads, i < c.requested ? 1u : 0u) << slots[i] << " leaving after " << c.leaveAfter;
    }
  }
}

TEST_F(MainMenuScene, DelayAdsLeavesLoadedSlotsAloneAndAsksAgainForOnesStillLoading) {
  test::RunFrames(menu.world, 1);
  menu.ads->RequestNonVideoInterstitialAd();   // still loading when step 1 comes
  menu.ads->RequestNonVideoInterstitialAd2();  // loaded by then
  ASSERT_TRUE(menu.sdks.ads.Fill(test::kNonVideoUnit2));
  Load();
  test::RunSeconds(menu.world, 11);
  // The request made by hand and the one from step 1 make two, because a slot that is still
  // loading is asked for again. The filled slot keeps its single request, and the video slot gets
  // its only one from the last step.
  EXPECT_EQ(LoadsOf(test::kNonVideoUnit), 2u);
  EXPECT_EQ(LoadsOf(test::kNonVideoUnit2), 1u);
  EXPECT_EQ(LoadsOf(test::kVideoUnit), 1u);
}

}  // namespace
