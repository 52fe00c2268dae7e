// The key=value lists of --ads, --analytics and --consent.
#include "engine/sdk/local_settings.h"

#include <gtest/gtest.h>

namespace {

using namespace engine::sdk;

TEST(LocalSettings, AdsListsSetTheirKeys) {
  LocalAdsSettings ads;
  // The parsers return an error text, and an empty string means the whole list was accepted.
  EXPECT_EQ(ParseAdsSettings("fill=0.5,latency=2,show-fail=0.1,seed=7", ads), "");
  // A plain "fill" applies to every ad format. This format and Interstitial, checked further down,
  // stand in for the rest.
  EXPECT_EQ(ads.fillRate[static_cast<std::size_t>(AdFormat::AppOpen)], 0.5);
  EXPECT_EQ(ads.loadLatency, 2);
  // Exact comparison works because the parser has to yield the same double as the literal 0.1.
  EXPECT_EQ(ads.showFailRate, 0.1);
  EXPECT_EQ(ads.seed, 7u);
  EXPECT_EQ(
      ParseAdsSettings("fill-rewarded=0,reward=25,reward-type=gems,length=3,order=close-first,pause=0", ads),
      "");
  EXPECT_EQ(ads.fillRate[static_cast<std::size_t>(AdFormat::Rewarded)], 0);
  // The second list goes into the same settings and names just the rewarded format, so the 0.5
  // from the first list must survive. Parsing changes the keys that are listed and leaves the
  // others alone.
  EXPECT_EQ(ads.fillRate[static_cast<std::size_t>(AdFormat::Interstitial)], 0.5);
  EXPECT_EQ(ads.rewardAmount, 25);
  EXPECT_EQ(ads.rewardType, "gems");
  EXPECT_EQ(ads.adLength, 3);
  EXPECT_EQ(ads.rewardOrder, RewardOrder::CloseThenReward);
  EXPECT_FALSE(ads.pauseApplication);
  // An empty list is valid, unlike an entry without "=".
  EXPECT_EQ(ParseAdsSettings("", ads), "");
}

TEST(LocalSettings, OtherListsSetTheirKeys) {
  LocalAnalyticsSettings analytics;
  EXPECT_EQ(ParseAnalyticsSettings("status=3,delay=0.5,throw=1", analytics), "");
  // The status is given as a number, so 3 has to map to this enumerator. The consent parser below
  // takes words for its status instead.
  EXPECT_EQ(analytics.status, DependencyStatus::UnavailableMissing);
  EXPECT_EQ(analytics.checkDelay, 0.5);
  EXPECT_TRUE(analytics.logEventThrows);
  LocalConsentSettings consent;
  EXPECT_EQ(ParseConsentSettings("status=required,form=0,error=load,choice=dismiss", consent), "");
  EXPECT_EQ(consent.status, ConsentStatus::Required);
  EXPECT_FALSE(consent.formAvailable);
  EXPECT_EQ(consent.errorAt, ConsentErrorAt::Load);
  EXPECT_EQ(consent.headlessChoice, ConsentChoice::Dismiss);
}

TEST(LocalSettings, BadKeysAndValuesAreNamed) {
  struct Case {
    int sdk;  // 0 ads, 1 analytics, 2 consent
    const char* list;
    const char* error;
  };
  // Some rows guard easy mistakes in number parsing: "nan" fails no simple less-than or
  // greater-than test, "0.1x" starts with a valid number, and "fill=" has an empty value whereas
  // "fill" has no "=" at all. Range errors repeat the value as it was typed.
  const Case cases[] = {
      {0, "fil=0.5", "unknown key 'fil'; keys: fill, fill-banner"},
      {0, "fill=1.5", "fill wants a number from 0 to 1, not '1.5'"},
      {0, "fill=", "fill wants a number from 0 to 1, not ''"},
      {0, "latency=-1", "latency wants a number from 0 to 600, not '-1'"},
      {0, "latency=nan", "latency wants a number from 0 to 600, not 'nan'"},
      {0, "show-fail=0.1x", "show-fail wants a number from 0 to 1, not '0.1x'"},
      {0, "seed=-3", "seed wants a whole number from 0, not '-3'"},
      {0, "order=sometimes", "order wants one of reward-first, close-first, no-reward, not 'sometimes'"},
      {0, "pause=yes", "pause wants 1 or 0, not 'yes'"},
      {0, "fill", "'fill' is not key=value"},
      {1, "status=8", "status wants a status code from 0 (available) to 7, not '8'"},
      {1, "status=1.5", "status wants a status code from 0 (available) to 7, not '1.5'"},
      {1, "delay=soon", "delay wants a number from 0 to 600, not 'soon'"},
      {2, "status=maybe", "status wants one of unknown, not-required, required, obtained, not 'maybe'"},
      {2, "error=everything", "error wants one of none, update, load, show, not 'everything'"},
  };
  for (const Case& c : cases) {
    // Fresh settings for each row, so an earlier list can't influence a later one.
    LocalSdkSettings settings;
    const std::string error = c.sdk == 0   ? ParseAdsSettings(c.list, settings.ads)
                              : c.sdk == 1 ? ParseAnalyticsSettings(c.list, settings.analytics)
                                           : ParseConsentSettings(c.list, settings.consent);
    // Compares the beginning alone, so a row may leave off the tail of a long message, such as the
    // remaining key names after "fill-banner".
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.list << ": " << error;
  }
}

}  // namespace
