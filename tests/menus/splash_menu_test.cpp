// The splash scene: its first wait, the privacy panel, and the move to the menu.
#include "menus/splash_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/menus/menu_world.h"

namespace {

using test::Active;
using test::MenuWorld;

// `splash` is initialised by calling into `menu`, and members are initialised in the order they
// are declared, so `menu` must stay first.
struct SplashScene : ::testing::Test {
  MenuWorld menu;
  SplashMenu& splash = menu.Build([](engine::World& w) -> SplashMenu& {
    engine::Object& root = w.CreateObject("Splash");
    SplashMenu& s = root.AddComponent<SplashMenu>();
    s.Loading = MenuWorld::Make(w, "Loading", &root, true);
    s.PolicyPanel = MenuWorld::Make(w, "PolicyPanel", &root, false);
    return s;
  });
};

TEST_F(SplashScene, ThePrivacyPanelShowsThreeSecondsAfterTheSceneOpensAndNotBefore) {
  // The two runs end at 2.95 s and 3.05 s, just before and just after the three-second wait.
  test::RunSeconds(menu.world, 2.95);
  EXPECT_TRUE(Active(splash.Loading));
  EXPECT_FALSE(Active(splash.PolicyPanel));
  test::RunSeconds(menu.world, 0.1);
  EXPECT_FALSE(Active(splash.Loading));
  EXPECT_TRUE(Active(splash.PolicyPanel));
}

TEST_F(SplashScene, ContinuingLoadsTheMenuThreeSecondsLaterWithOrWithoutAnAppOpenAd) {
  for (bool adReady : {false, true}) {
    // Each pass needs its own world because continuing replaces the splash scene. The fixture's
    // own screen is not used here.
    MenuWorld fresh;
    SplashMenu& s = fresh.Build([](engine::World& w) -> SplashMenu& {
      engine::Object& root = w.CreateObject("Splash");
      SplashMenu& made = root.AddComponent<SplashMenu>();
      made.Loading = MenuWorld::Make(w, "Loading", &root, true);
      made.PolicyPanel = MenuWorld::Make(w, "PolicyPanel", &root, false);
      return made;
    });
    test::RunSeconds(fresh.world, 3.1);  // the service asked for its app-open ad at its start
    // Stays null in the pass without an ad, where the request is simply left unanswered.
    std::shared_ptr<engine::sdk::ScriptedAd> appOpen;
    if (adReady) appOpen = fresh.sdks.ads.Fill(test::kAppOpenUnit);
    // Confirms that the pass really has the condition it is meant to test.
    ASSERT_EQ(appOpen != nullptr, adReady);
    s.Loadscene();
    // The loading picture comes back while the privacy panel stays open beneath the wait.
    EXPECT_TRUE(Active(s.Loading));
    EXPECT_TRUE(Active(s.PolicyPanel));
    // The wait counts from Loadscene: nothing is loaded at 2.9 s, and the menu is built once by
    // 3.1 s. An ad on show does not lengthen it.
    test::RunSeconds(fresh.world, 2.9);
    EXPECT_EQ(fresh.builds["MainMenu"], 0) << adReady;
    if (appOpen) {
      EXPECT_EQ(appOpen->shows, 1);
    }
    test::RunSeconds(fresh.world, 0.2);
    EXPECT_EQ(fresh.builds["MainMenu"], 1) << adReady;
    // The reference is still set after the scene change, so the service was not destroyed with the
    // splash scene.
    EXPECT_TRUE(fresh.ads) << "the ad service lives on";
  }
}

TEST_F(SplashScene, LinksOpenPagesAndChangeNothingOnTheScreen) {
  test::LogCapture log{engine::log::Level::Warning};
  test::RunSeconds(menu.world, 3.1);
  splash.Link("https://example.org/privacy");
  splash.Link("https://example.org/terms");
  splash.Link("not a page");  // refused by the application, and still nothing changes
  // The recording opener never received the third text, so the refusal came before it was called.
  EXPECT_EQ(menu.openedPages,
            (std::vector<std::string>{"https://example.org/privacy", "https://example.org/terms"}));
  EXPECT_EQ(log.Count("refused"), 1u);
  EXPECT_TRUE(Active(splash.PolicyPanel));
  EXPECT_FALSE(Active(splash.Loading));
  // Opening links must not use up or block the way on: continuing still loads the menu after its
  // usual wait.
  splash.Loadscene();
  test::RunSeconds(menu.world, 3.1);
  EXPECT_EQ(menu.builds["MainMenu"], 1);
}

}  // namespace
