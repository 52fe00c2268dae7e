/*
 * Feeds argument lists, without the program name, to app::ParseOptions and checks the two parts of
 * what it returns: the options and an error text. An empty error means the line was accepted.
 * Settings such as the quality, the level or the frame rate cap stay without a value until their
 * flag is given, so "not given" can be told from 0 or off. The tests share no state; each builds
 * its own argument lists.
 */
#include "app/options.h"

#include <gtest/gtest.h>

namespace {

TEST(Options, ParsesTheGameFlagsAndThePrefsCommand) {
  // The word "prefs" ends the game flags: what follows it is collected as the command, and "prefs"
  // itself is left out of the list.
  const auto parsed = app::ParseOptions({"--headless", "--frames", "600", "--data-dir", "/tmp/x",
                                         "--log-level", "warning", "prefs", "set", "Earning", "5"});
  // Stops the test on a refusal, since the options after a failed parse say nothing about the
  // flags.
  ASSERT_EQ(parsed.error, "");
  EXPECT_TRUE(parsed.options.headless);
  EXPECT_EQ(parsed.options.frames, 600);
  EXPECT_EQ(parsed.options.dataDir, std::filesystem::path("/tmp/x"));
  EXPECT_EQ(parsed.options.logLevel, engine::log::Level::Warning);
  EXPECT_TRUE(parsed.options.prefsMode);
  EXPECT_EQ(parsed.options.prefsCommand, (std::vector<std::string>{"set", "Earning", "5"}));
}

TEST(Options, RefusesBadCommandLines) {
  // Each row is wrong in one way: a value missing, out of range, not wholly a number ("12x") or
  // not a known name, an unknown flag, or flags that do not go together. The last two rows are of
  // that kind: a map without a scene, and a level for the sandbox scene. Only the presence of an
  // error is checked, not its wording.
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"},
      {"--frames", "-1"},
      {"--frames", "12x"},
      {"--log-level", "loud"},
      {"--bogus"},
      {"--width", "10"},
      {"--kind", "cat"},
      {"--data-dir", ""},
      {"--quality", "ultra"},
      {"--reduced-motion", "maybe"},
      {"--text-scale", "120"},
      {"--colour-safe", "yes"},
      {"--captions"},
      {"--clock-offset"},
      {"--clock-offset", "1.5"},
      {"--clock-offset", "99999999"},
      {"--scene", "GamePlay", "--map", "moon"},
      {"--scene", "GamePlay", "--level", "0"},
      {"--scene", "GamePlay", "--level", "11"},
      {"--map", "city"},
      {"--scene", "sandbox", "--level", "3"},
  };
  for (const auto& arguments : bad) {
    // The message prints the first argument only, so rows that start with the same flag look alike
    // when they fail.
    EXPECT_NE(app::ParseOptions(arguments).error, "") << arguments.front();
  }
}

TEST(Options, ParsesALevelToStartIn) {
  const auto parsed =
      app::ParseOptions({"--scene", "GamePlay", "--kind", "tiger", "--map", "village", "--level", "10"});
  ASSERT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.kind, "tiger");
  EXPECT_EQ(parsed.options.map, "village");
  // Ten is the highest level taken: 11 is among the refused lines above, as is 0.
  EXPECT_EQ(parsed.options.level, 10);
  // Without --level the option stays empty instead of falling back to 1.
  EXPECT_FALSE(app::ParseOptions({"--scene", "GamePlay"}).options.level.has_value());
}

TEST(Options, TakesTheLocalSdkSettingsAndNamesABadKeyOrValue) {
  const auto parsed =
      app::ParseOptions({"--ads", "fill=0.5,latency=2,show-fail=0.1,seed=7", "--analytics",
                         "status=0,delay=0.5", "--consent", "status=required,form=1,error=load"});
  ASSERT_EQ(parsed.error, "");
  // One setting from each of the three lists is read back, which shows that each flag filled its
  // own part of the SDK settings.
  EXPECT_EQ(parsed.options.sdk.ads.seed, 7u);
  EXPECT_EQ(parsed.options.sdk.analytics.checkDelay, 0.5);
  EXPECT_EQ(parsed.options.sdk.consent.errorAt, engine::sdk::ConsentErrorAt::Load);
  // rfind with position 0 can match only at the very start, so this tests the beginning of the
  // message and leaves the rest of it free.
  EXPECT_EQ(app::ParseOptions({"--ads", "fil=1"}).error.rfind("--ads: unknown key 'fil'", 0), 0u);
  // The whole message is pinned here, so a change to the range 0 to 600 or to the wording has to
  // be made in this test too.
  EXPECT_EQ(app::ParseOptions({"--analytics", "delay=x"}).error,
            "--analytics: delay wants a number from 0 to 600, not 'x'");
  EXPECT_EQ(app::ParseOptions({"--consent"}).error, "--consent wants a value");
  EXPECT_NE(app::UsageText().find("--ads K=V"), std::string::npos);
}

TEST(Options, ParsesTheQualityByName) {
  EXPECT_FALSE(app::ParseOptions({}).options.quality.has_value());
  // The names stand for numbers, low for 0 and high for 2. An empty optional equals no number, so
  // the comparison also proves that a value was set.
  EXPECT_EQ(app::ParseOptions({"--quality", "low"}).options.quality, 0);
  EXPECT_EQ(app::ParseOptions({"--quality", "high"}).options.quality, 2);
  EXPECT_FALSE(app::ParseOptions({}).options.reducedMotion.has_value());
  EXPECT_EQ(app::ParseOptions({"--reduced-motion", "on"}).options.reducedMotion, true);
  // Compared with false instead of tested as a condition: an option that was not given would pass
  // a plain EXPECT_FALSE, but it does not equal false.
  EXPECT_EQ(app::ParseOptions({"--reduced-motion", "off"}).options.reducedMotion, false);
}

TEST(Options, ParsesTheAccessibilitySettings) {
  const app::Options none = app::ParseOptions({}).options;
  EXPECT_FALSE(none.textScale || none.colourSafe || none.captions);
  const app::Options given =
      app::ParseOptions({"--text-scale", "150", "--colour-safe", "on", "--captions", "off"}).options;
  // 150 is taken while 120 is refused above, so being a number is not enough for a text scale.
  EXPECT_EQ(given.textScale, 150);
  EXPECT_EQ(given.colourSafe, true);
  EXPECT_EQ(given.captions, false);
}

TEST(Options, ParsesTheClockOffsetAndTheCalendarDebugSwitch) {
  EXPECT_EQ(app::ParseOptions({}).options.clockOffsetHours, 0);
  EXPECT_FALSE(app::ParseOptions({}).options.calendarDebug);
  // The offset may go past a whole day either way, 25 hours forward or 48 back, but only in whole
  // hours: 1.5 is refused above.
  EXPECT_EQ(app::ParseOptions({"--clock-offset", "25"}).options.clockOffsetHours, 25);
  EXPECT_EQ(app::ParseOptions({"--clock-offset", "-48"}).options.clockOffsetHours, -48);
  EXPECT_TRUE(app::ParseOptions({"--calendar-debug"}).options.calendarDebug);
}

TEST(Options, FrameRateCapAndScreenshotRules) {
  EXPECT_FALSE(app::ParseOptions({}).options.fpsCap.has_value());
  // Zero is accepted and kept as a value, which is not the same as no cap given.
  EXPECT_EQ(app::ParseOptions({"--fps-cap", "0"}).options.fpsCap, 0);
  EXPECT_EQ(app::ParseOptions({"--fps-cap", "144"}).options.fpsCap, 144);
  EXPECT_NE(app::ParseOptions({"--fps-cap", "-1"}).error, "");
  // It is the pair that is refused: the next line takes the same screenshot flag without
  // --headless.
  EXPECT_NE(app::ParseOptions({"--headless", "--screenshot", "x.png"}).error, "");
  EXPECT_EQ(app::ParseOptions({"--screenshot", "x.png"}).error, "");
}

TEST(Options, ScriptAndAutoplayRunHeadlessOrInTheWindowOneAtATime) {
  EXPECT_EQ(app::ParseOptions({"--script", "run.txt"}).error, "");
  EXPECT_EQ(app::ParseOptions({"--autoplay", "3"}).options.autoplay, 3);
  EXPECT_EQ(app::ParseOptions({"--headless", "--autoplay", "3"}).error, "");
  EXPECT_NE(app::ParseOptions({"--autoplay", "0"}).error, "");
  EXPECT_NE(app::ParseOptions({"--autoplay", "2", "--script", "run.txt"}).error, "");
  EXPECT_TRUE(app::ParseOptions({"--autoplay", "2", "--bot", "careless"}).options.carelessBot);
  EXPECT_FALSE(app::ParseOptions({"--autoplay", "2", "--bot", "careful"}).options.carelessBot);
  EXPECT_NE(app::ParseOptions({"--autoplay", "2", "--bot", "reckless"}).error, "");
  // The same bot name is accepted above together with --autoplay; without it there is no bot to
  // choose.
  EXPECT_NE(app::ParseOptions({"--bot", "careless"}).error, "");
}

}  // namespace
