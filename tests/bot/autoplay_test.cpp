// The autoplay bot where a windowed player must act: a notice over the first screen, the consent
// form waits for an answer and no full-screen ad closes by itself. Without the bot's presses the run would
// stall at the first ad.
#include "bot/autoplay.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "scenes/kit/notice_panel.h"
#include "scenes/scene_list.h"
#include "state/progress.h"
#include "state/services.h"
#include "tests/support/local_sdks.h"
#include "tests/support/log_capture.h"

namespace {

TEST(Autoplay, AnswersTheConsentFormAndClosesEachAdAsAWindowedPlayerMust) {
  const test::QuietLog quiet;
  state::BeginRun();
  engine::sdk::LocalSdkSettings settings;
  settings.ads.closesByItself = false;
  settings.consent.interactive = true;
  settings.consent.status = engine::sdk::ConsentStatus::Required;
  settings.analytics.checkOnCaller = true;
  test::LocalSdkRuntime sdk(settings);
  auto prefs = engine::prefs::MakeMemoryStore();
  engine::GameServices game{*prefs};
  engine::World& world = sdk.runtime.GetWorld();
  world.GetServices().game = &game;
  scenes::RegisterScenes(world, {});
  world.LoadSceneNow(scenes::FirstScene());
  scenes::kit::ShowNotice(world, "YOUR SAVE", "Your saved progress could not be read.");

  std::ostringstream lines;
  bot::Autoplay bot(1, lines);
  bool formShown = false;
  int adsShown = 0;
  bool adOnScreen = false;
  while (bot.Step(world, sdk.runtime.GetInput()) && world.GetTime().gameTime < 600) {
    formShown = formShown || sdk.Consent().FormShowing();
    const bool showing = sdk.Ads().ShowingFormat().has_value();
    adsShown += showing && !adOnScreen;
    adOnScreen = showing;
    world.Frame(test::kSdkStep);
  }
  EXPECT_EQ(bot.LevelsPlayed(), 1);
  EXPECT_EQ(lines.str().rfind("Dino City 1 completed ", 0), 0u) << lines.str();
  EXPECT_TRUE(formShown);
  EXPECT_FALSE(sdk.Consent().FormShowing());
  EXPECT_GE(adsShown, 2) << "the app-open ad and an interstitial at least";
  EXPECT_FALSE(sdk.Ads().ShowingFormat().has_value());
  EXPECT_EQ(world.Find(scenes::kit::kNoticeObject), nullptr) << "the notice was never answered";
}

}  // namespace
