// The ad service over the local ad network, headless: every reward order and a long run with
// failures keep the coin total exact.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "engine/sdk/local_ads.h"
#include "state/coins.h"
#include "state/services.h"
#include "tests/ads/ads_world.h"

namespace {

using engine::sdk::AdFormat;
using engine::sdk::LocalAds;
using engine::sdk::LocalAdsSettings;
using engine::sdk::RewardOrder;

bool Rewarded(AdFormat format) {
  return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
}

// A world whose AdsSdk is the local network (pausing the application while an ad covers the
// game, as on a phone), with the service on the network's test units.
struct LocalNetworkWorld {
  test::LogCapture log;
  std::unique_ptr<engine::prefs::PreferenceStore> prefs = engine::prefs::MakeMemoryStore();
  engine::GameServices game{*prefs};
  engine::sdk::ScriptableAnalyticsSdk analytics;
  engine::World world;
  LocalAds* network = nullptr;
  AdsManager* ads = nullptr;
  int rewardedCovers = 0;  // rewarded ads that came on screen
  int appOpenCovers = 0;   // app-open ads that came on screen
  int coinChanges = 0;
  bool everyChangeIsAThousand = true;
  engine::Subscription coins = state::ListenToCoins([this](std::int32_t total) {
    everyChangeIsAThousand = everyChangeIsAThousand && total == 1000 * (coinChanges + 1);
    ++coinChanges;
  });

  explicit LocalNetworkWorld(LocalAdsSettings settings) {
    analytics.completeAtOnce = engine::sdk::DependencyStatus::Available;
    world.GetServices().game = &game;
    world.GetServices().analytics = &analytics;
    network = &world.AddSystem(std::make_unique<LocalAds>(world, settings, [this](bool covered) {
      if (covered && network->ShowingFormat() && Rewarded(*network->ShowingFormat())) ++rewardedCovers;
      if (covered && network->ShowingFormat() == AdFormat::AppOpen) ++appOpenCovers;
      world.SendApplicationPause(covered);
    }));
    world.GetServices().ads = network;
    ads = &test::InstallAdsManager(world);
    ads->isShowTestAds = true;
    test::RunFrames(world, 1);
  }
  int Coins() const { return prefs->GetInt("Earning"); }
};

LocalAdsSettings Settings(RewardOrder order) {
  LocalAdsSettings settings;
  settings.adLength = 2;
  settings.loadLatency = 0.5;
  settings.rewardOrder = order;
  settings.fillRate[static_cast<std::size_t>(AdFormat::AppOpen)] = 0;  // no app-open ad in the way
  return settings;
}

TEST(LocalNetwork, EveryRewardOrderPaysOncePerRewardedShow) {
  struct Case {
    RewardOrder order;
    int coinsPerShow;
  };
  for (const Case each : {Case{RewardOrder::RewardThenClose, 1000}, Case{RewardOrder::CloseThenReward, 1000},
                          Case{RewardOrder::NoReward, 0}}) {
    LocalNetworkWorld w(Settings(each.order));
    for (int show = 0; show < 4; ++show) {
      if (!w.ads->isRewardedAdLoaded()) w.ads->RequestRewardedAd();
      test::RunSeconds(w.world, 1);
      ASSERT_TRUE(w.ads->isRewardedAdLoaded()) << show;
      w.ads->ShowRewardedAd();
      test::RunSeconds(w.world, 3);  // the ad runs 2 s and closes by itself; the slot reloads
    }
    EXPECT_EQ(w.rewardedCovers, 4);
    EXPECT_EQ(w.Coins(), 4 * each.coinsPerShow) << static_cast<int>(each.order);
    EXPECT_TRUE(w.everyChangeIsAThousand);
  }
}

// Interstitials one after another, each opened on the frame after the last one closed (as the bot
// taps, faster than a player): no app-open ad comes between or after them, and a later return
// shows one.
TEST(LocalNetwork, BackToBackInterstitialsBringNoAppOpenAd) {
  LocalAdsSettings settings = Settings(RewardOrder::RewardThenClose);
  settings.fillRate[static_cast<std::size_t>(AdFormat::AppOpen)] = 1;
  LocalNetworkWorld w(settings);
  AdsManager& ads = *w.ads;
  ads.RequestNonVideoInterstitialAd();
  ads.RequestVideoInterstitialAd();
  test::RunSeconds(w.world, 1);
  ASSERT_TRUE(ads.IsAppOpenAdAvailable());
  int appOpenFrames = 0;
  const auto frame = [&] {
    test::RunFrames(w.world, 1);
    if (w.network->ShowingFormat() == AdFormat::AppOpen) ++appOpenFrames;
  };
  for (int shown = 0; shown < 4; ++shown) {
    ads.ShowNonVideoInterstitialAd();  // the non-video one, or the video one while it reloads
    ASSERT_EQ(w.network->ShowingFormat(), AdFormat::Interstitial) << shown;
    while (w.network->ShowingFormat()) frame();
  }
  for (int i = 0; i < 60; ++i) frame();
  EXPECT_EQ(appOpenFrames, 0);
  w.world.SendApplicationPause(true);
  w.world.SendApplicationPause(false);
  for (int i = 0; i < 30; ++i) frame();
  EXPECT_GT(appOpenFrames, 0);
}

// However fast the app-open slot reloads, closing one of our ads (the app-open ad itself, or the
// rewarded video that pays) brings no app-open ad; a return from the background still does.
TEST(LocalNetwork, NoAppOpenAdFollowsOurOwnAdsAtAnyLatency) {
  for (double latency : {0.0, 0.02, 0.5, 5.0}) {
    SCOPED_TRACE(latency);
    LocalAdsSettings settings = Settings(RewardOrder::RewardThenClose);
    settings.fillRate[static_cast<std::size_t>(AdFormat::AppOpen)] = 1;
    settings.loadLatency = latency;
    LocalNetworkWorld w(settings);
    AdsManager& ads = *w.ads;
    test::RunSeconds(w.world, latency + 0.5);
    ASSERT_TRUE(ads.IsAppOpenAdAvailable());
    ads.ShowOpenAppNew();  // as the splash does
    test::RunSeconds(w.world, 30);
    EXPECT_EQ(w.appOpenCovers, 1);

    ads.RequestRewardedAd();
    test::RunSeconds(w.world, latency + 0.5);
    ASSERT_TRUE(ads.isRewardedAdLoaded());
    ads.ShowRewardedAd();
    test::RunSeconds(w.world, 30);
    EXPECT_EQ(w.rewardedCovers, 1);
    EXPECT_EQ(w.Coins(), 1000);
    EXPECT_EQ(w.appOpenCovers, 1);

    w.world.SendApplicationPause(true);
    w.world.SendApplicationPause(false);
    test::RunSeconds(w.world, 1);
    EXPECT_EQ(w.appOpenCovers, 2) << "a real return shows the reloaded ad";
  }
}

// Three minutes with half the loads unfilled and a fifth of the shows failing, a full-screen ad
// asked for every two seconds as the pause button, the coin button and the menu do.
TEST(LocalNetwork, ALongRunWithFailuresKeepsTheCoinsExact) {
  LocalAdsSettings settings = Settings(RewardOrder::RewardThenClose);
  settings.fillRate = {0.5, 0.5, 0.5, 0.5, 0};
  settings.showFailRate = 0.2;
  settings.seed = 7;
  LocalNetworkWorld w(settings);
  AdsManager& ads = *w.ads;
  void (AdsManager::*const asks[])() = {&AdsManager::ShowNonVideoInterstitialAd, &AdsManager::ShowRewardedAd,
                                        &AdsManager::ShowVideoInterstitialAd,
                                        &AdsManager::ShowRewardedInterstitialAd};
  for (int step = 0; step < 90; ++step) {
    (ads.*asks[step % 4])();
    test::RunSeconds(w.world, 2);
  }
  test::RunSeconds(w.world, 5);  // the last ad ends
  EXPECT_GT(w.rewardedCovers, 3) << "the run showed rewarded ads";
  EXPECT_EQ(w.Coins(), 1000 * w.rewardedCovers);
  EXPECT_TRUE(w.everyChangeIsAThousand);
}

}  // namespace
