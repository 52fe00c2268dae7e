// The local ad network: units, loads, shows, rewards, pauses, banners and what it draws.
#include "engine/sdk/local_ads.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/ui.h"
#include "tests/support/local_sdks.h"

namespace {

using engine::sdk::AdError;
using engine::sdk::AdFormat;
using engine::sdk::AdPosition;
using engine::sdk::AdSize;
using engine::sdk::InterstitialAd;
using engine::sdk::LocalAdsSettings;
using engine::sdk::LocalSdkSettings;
using engine::sdk::RewardedAd;
using engine::sdk::RewardOrder;

// Runs the local ad network a frame at a time and compares the order of what it reports with
// expected journals. AdsWorld puts application pauses, ad callbacks and rewards into one list, so
// a test checks their order relative to each other as well as their presence. Loads and shows
// report in later frames: a test asks for an ad, runs a frame to receive it, shows it, then runs
// more frames to see its events. Frame counts stand for time at 60 frames a second, so a
// one-second ad takes 60 frames. BannerWorld builds on this with banner events and a look at the
// drawn overlay.
constexpr char kInterstitial[] = "local-test/interstitial";
constexpr char kRewarded[] = "local-test/rewarded";

// Overwrites the caller's latency and ad length: a load arrives in the next frame and an ad lasts
// one second. A test that needs a real latency builds LocalSdkSettings itself, since a value
// passed through here is lost.
LocalSdkSettings Quick(LocalAdsSettings ads = {}) {
  LocalSdkSettings settings;
  ads.loadLatency = 0;
  ads.adLength = 1;
  settings.ads = ads;
  return settings;
}

// Application pauses and resumes, as the game's behaviours hear them.
class PauseListener : public engine::Behaviour {
 public:
  // Not owned, and must be set before the first pause is heard, because the handler uses it
  // unchecked. AdsWorld sets it as soon as the component is added.
  std::vector<std::string>* journal = nullptr;
  void OnApplicationPause(bool paused) override { journal->push_back(paused ? "paused" : "resumed"); }
};

struct AdsWorld {
  explicit AdsWorld(const LocalSdkSettings& settings = Quick()) : sdk(settings) {
    sdk.runtime.GetWorld().CreateObject("Listener").AddComponent<PauseListener>().journal = &journal;
  }
  // Goes through the world's services, as game code would, while the tests use sdk.Ads() where
  // they need calls such as ShowingFormat or CloseFullScreenAd.
  engine::sdk::AdsSdk& Ads() { return *sdk.runtime.GetWorld().GetServices().ads; }

  // Loads an ad of the format and keeps it, noting every event.
  template <class Ad>
  void Keep(std::unique_ptr<Ad> ad) {
    // The handlers capture this world, so the ad must not raise events after the world is gone. A
    // test that needs another handler replaces it after the load, as the reward order test does.
    ad->OnAdFullScreenContentOpened = [this] { journal.push_back("opened"); };
    ad->OnAdFullScreenContentClosed = [this] { journal.push_back("closed"); };
    ad->OnAdFullScreenContentFailed = [this](const AdError& error) {
      journal.push_back("failed: " + error.message);
    };
    // The slot is chosen by the ad's type at compile time. A later ad of the same type replaces
    // the one held, which destroys it.
    if constexpr (std::is_same_v<Ad, InterstitialAd>) interstitial = std::move(ad);
    if constexpr (std::is_same_v<Ad, RewardedAd>) rewarded = std::move(ad);
  }
  void LoadInterstitial(const std::string& unit = kInterstitial) {
    Ads().LoadInterstitialAd(unit, {},
                             [this](std::unique_ptr<InterstitialAd> ad, std::optional<AdError> error) {
                               // Only failures are written down. A successful load leaves no entry
                               // and shows in the interstitial slot instead.
                               if (error) journal.push_back("load failed: " + error->message);
                               if (ad) Keep(std::move(ad));
                             });
  }
  void LoadRewarded() {
    // The error is ignored, so a failed rewarded load shows only as an empty slot.
    Ads().LoadRewardedAd(kRewarded, {}, [this](std::unique_ptr<RewardedAd> ad, std::optional<AdError>) {
      if (ad) Keep(std::move(ad));
    });
  }
  void ShowRewarded() {
    // Needs a loaded ad: rewarded is null until a load has arrived.
    rewarded->Show([this](const engine::sdk::Reward& reward) {
      // The cast to int keeps decimals out of the entry, so that it reads "reward 10 coins".
      journal.push_back("reward " + std::to_string(static_cast<int>(reward.Amount)) + " " + reward.Type);
    });
  }

  test::LocalSdkRuntime sdk;
  std::vector<std::string> journal;
  // Declared after sdk, so both ads are destroyed before the runtime that made them. The opposite
  // order is tested separately in AdsOutliveTheNetworkHarmlessly.
  std::unique_ptr<InterstitialAd> interstitial;
  std::unique_ptr<RewardedAd> rewarded;
};

TEST(LocalAds, UnitIdentifiersFillTheirOwnFormatOnly) {
  struct Case {
    const char* unit;
    AdFormat format;
    bool fills;
  };
  // Two spellings fill: "local-test/" with the format's name, and "local/", the format's name and
  // a name of one's own, which may not be left out. A well-formed unit still fails when asked for
  // as another format, as the banner unit does for an interstitial.
  const Case cases[] = {
      {"local-test/banner", AdFormat::Banner, true},
      {"local-test/interstitial", AdFormat::Interstitial, true},
      {"local-test/rewarded-interstitial", AdFormat::RewardedInterstitial, true},
      {"local-test/app-open", AdFormat::AppOpen, true},
      {"local/interstitial/pause", AdFormat::Interstitial, true},
      {"local/rewarded/coins-1000", AdFormat::Rewarded, true},
      {"local-test/banner", AdFormat::Interstitial, false},
      {"local/banner/menu", AdFormat::Rewarded, false},
      {"local/interstitial/", AdFormat::Interstitial, false},
      {"local/interstitial", AdFormat::Interstitial, false},
      {"othernet-pub-0000000000000000/0000000001", AdFormat::Interstitial, false},  // another network's
      {"", AdFormat::Banner, false},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(engine::sdk::IsLocalAdUnit(c.unit, c.format, &why), c.fills) << c.unit;
    if (!c.fills) {
      // The reason must quote the unit, so that a message in a log leads back to the identifier
      // that was mistyped.
      EXPECT_NE(why.find(std::string("'") + c.unit + "'"), std::string::npos) << why;
    }
  }
}

TEST(LocalAds, LoadsArriveAfterTheLatencyInTheEventsStageNeverInsideTheCall) {
  LocalAdsSettings ads;
  ads.loadLatency = 0.5;
  // Built without Quick, which would set the latency back to zero.
  AdsWorld world(LocalSdkSettings{ads, {}, {}});
  world.LoadInterstitial();
  EXPECT_FALSE(world.interstitial);  // not inside the call
  // Half a second is 30 frames at 60 a second: after 29 the load is still on its way, and the next
  // one brings it.
  world.sdk.Frames(29);
  EXPECT_FALSE(world.interstitial);
  world.sdk.Frames(1);
  ASSERT_TRUE(world.interstitial);
  EXPECT_TRUE(world.interstitial->CanShowAd());
}

TEST(LocalAds, NoFillAndUnknownUnitsSayWhy) {
  LocalAdsSettings ads;
  // Sets the rate of every format at once. The rates are held per format.
  ads.fillRate.fill(0);
  AdsWorld world(Quick(ads));
  world.LoadInterstitial();
  // An unknown unit gets its own error even though nothing would fill at this rate, so the unit is
  // judged before the fill rate counts. Both answers come in the same frame in the order asked,
  // which is why the journal can be read by index.
  world.LoadInterstitial("my-interstitial");
  world.sdk.Frames(1);
  ASSERT_EQ(world.journal.size(), 2u);
  EXPECT_EQ(world.journal[0], "load failed: No fill.");
  EXPECT_NE(world.journal[1].find("unknown ad unit 'my-interstitial'"), std::string::npos)
      << world.journal[1];
  EXPECT_FALSE(world.interstitial);
}

// The fills of 40 loads at a fill rate of one half, as a string of 0 and 1.
std::string FillPattern(std::uint64_t seed) {
  LocalAdsSettings ads;
  ads.fillRate.fill(0.5);
  ads.seed = seed;
  // A fresh runtime for each pattern, so the draws start from the seed and owe nothing to an
  // earlier call.
  test::LocalSdkRuntime sdk(Quick(ads));
  std::string pattern;
  for (int i = 0; i < 40; ++i) {
    // Each callback appends one digit, so the pattern follows the order of delivery. It captures a
    // local by reference, which holds because the loads are delivered before the function returns.
    sdk.Ads().LoadInterstitialAd(
        kInterstitial, {},
        [&](std::unique_ptr<InterstitialAd> ad, std::optional<AdError>) { pattern += ad ? '1' : '0'; });
  }
  // With no latency, a single frame delivers all 40 answers.
  sdk.Frames(1);
  return pattern;
}

TEST(LocalAds, TheSeedDecidesEveryOutcome) {
  const std::string first = FillPattern(7);
  EXPECT_EQ(first, FillPattern(7));
  EXPECT_NE(first, FillPattern(8));
  // Both outcomes must occur. Otherwise a network that always filled, or never did, could pass the
  // equality check above.
  EXPECT_NE(first.find('0'), std::string::npos);
  EXPECT_NE(first.find('1'), std::string::npos);
}

TEST(LocalAds, SettingsChangedMidRunRuleWhatIsAskedAfterAndSpareLoadsUnderWay) {
  AdsWorld world;
  world.LoadInterstitial();  // asked under the old settings: fills
  // The concrete network, needed because the settings are changed through it while the runtime is
  // going.
  engine::sdk::LocalAds& network = *world.sdk.runtime.LocalSdks().ads;
  LocalAdsSettings next = network.Settings();
  next.fillRate.fill(0);
  network.SetSettings(next);
  // Asked under the new rate of zero, while the first load has not yet been delivered. The first
  // one still fills, so its outcome was fixed when it was asked for.
  world.LoadInterstitial();
  world.sdk.Frames(1);
  // One entry for two loads: the failure. The success is seen in the slot below.
  ASSERT_EQ(world.journal.size(), 1u);
  EXPECT_EQ(world.journal[0], "load failed: No fill.");
  EXPECT_TRUE(world.interstitial);
  EXPECT_EQ(network.Settings().fillRate[0], 0);
}

TEST(LocalAds, ANewSeedMidRunRestartsTheDraws) {
  LocalAdsSettings ads;
  ads.fillRate.fill(0.5);
  ads.seed = 7;
  test::LocalSdkRuntime sdk(Quick(ads));
  engine::sdk::LocalAds& network = *sdk.runtime.LocalSdks().ads;
  std::string pattern;
  for (int i = 0; i < 40; ++i) {
    sdk.Ads().LoadInterstitialAd(
        kInterstitial, {},
        [&](std::unique_ptr<InterstitialAd> ad, std::optional<AdError>) { pattern += ad ? '1' : '0'; });
    // Comes after 20 of the 40 requests. If setting an equal seed restarted the draws, request 21
    // would get the first draw again and the pattern would part from the uninterrupted one it is
    // compared with.
    if (i == 19) network.SetSettings(network.Settings());  // the same seed: the draws go on
  }
  sdk.Frames(1);
  EXPECT_EQ(pattern, FillPattern(7));
  LocalAdsSettings reseeded = network.Settings();
  reseeded.seed = 8;
  network.SetSettings(reseeded);
  EXPECT_EQ(network.Settings().seed, 8u);
}

TEST(LocalAds, HeadlessInterstitialPausesTheGameAndClosesByItselfAfterItsLength) {
  AdsWorld world;
  world.LoadInterstitial();
  world.sdk.Frames(1);
  world.interstitial->Show();
  // Show takes the screen at once, as ShowingFormat tells, but the pause and the events wait for
  // the next frame. Game code can therefore finish its own work after calling Show.
  EXPECT_TRUE(world.journal.empty());  // nothing inside the call
  EXPECT_EQ(world.sdk.Ads().ShowingFormat(), AdFormat::Interstitial);
  world.sdk.Frames(1);
  // The pause comes before the opened event, so a handler for it already runs in a paused game.
  EXPECT_EQ(world.journal, (std::vector<std::string>{"paused", "opened"}));
  // An ad is good for one show, and is used up while it is still on the screen.
  EXPECT_FALSE(world.interstitial->CanShowAd());
  // The frame that opened the ad counts towards its length: 1 + 58 = 59 frames leave it open, and
  // the 60th ends its one second.
  world.sdk.Frames(58);
  EXPECT_EQ(world.journal.size(), 2u);
  world.sdk.Frames(1);
  EXPECT_EQ(world.journal, (std::vector<std::string>{"paused", "opened", "resumed", "closed"}));
  EXPECT_FALSE(world.sdk.Ads().ShowingFormat());
}

TEST(LocalAds, AnAdRunsOnUnscaledTimeWhileTheLevelIsPaused) {
  AdsWorld world;
  // A time scale of zero stops scaled time. An ad that counted in it would never close, and a game
  // that pauses its level before an ad would hang.
  world.sdk.runtime.GetWorld().SetTimeScale(0);
  world.LoadInterstitial();
  world.sdk.Frames(1);
  world.interstitial->Show();
  world.sdk.Frames(61);
  EXPECT_EQ(world.journal.back(), "closed");
}

TEST(LocalAds, WithoutThePauseSwitchTheGameIsNotPaused) {
  LocalAdsSettings ads;
  ads.pauseApplication = false;
  AdsWorld world(Quick(ads));
  world.LoadInterstitial();
  world.sdk.Frames(1);
  world.interstitial->Show();
  world.sdk.Frames(62);
  // The listener is still in the world, so the missing pause and resume entries are due to the
  // switch alone.
  EXPECT_EQ(world.journal, (std::vector<std::string>{"opened", "closed"}));
}

TEST(LocalAds, ShowFailuresUseTheAdUp) {
  LocalAdsSettings ads;
  // A rate of 1 makes every show fail.
  ads.showFailRate = 1;
  AdsWorld world(Quick(ads));
  world.LoadInterstitial();
  world.sdk.Frames(1);
  world.interstitial->Show();
  world.sdk.Frames(1);
  // A failed show neither pauses the game nor raises opened or closed, so code waiting for closed
  // must handle the failure too.
  EXPECT_EQ(world.journal, (std::vector<std::string>{"failed: The ad failed to show."}));
  EXPECT_FALSE(world.interstitial->CanShowAd());
  // The second try gives a different error, because the failed show has already spent the ad.
  world.interstitial->Show();
  world.sdk.Frames(1);
  EXPECT_EQ(world.journal.back(), "failed: The ad has already been shown.");
}

TEST(LocalAds, ASecondFullScreenAdCannotShowOverTheFirst) {
  AdsWorld world;
  world.LoadInterstitial();
  world.LoadRewarded();
  world.sdk.Frames(1);
  world.interstitial->Show();
  // Shown in the same frame, before the first ad has raised opened: the screen is taken from the
  // call to Show. The refused ad gets the failure and the first goes on undisturbed.
  world.ShowRewarded();
  world.sdk.Frames(1);
  EXPECT_EQ(world.journal, (std::vector<std::string>{"paused", "opened",
                                                     "failed: Another full-screen ad is already showing."}));
}

TEST(LocalAds, RewardOrderDecidesTheCallbacksAndTheRewardIsPaidOnce) {
  struct Case {
    RewardOrder order;
    bool destroyOnClose;  // as a service that reloads its slot in the closed handler
    // What follows "paused" and "opened", which are the same for every order.
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {RewardOrder::RewardThenClose, false, {"resumed", "reward 10 coins", "closed"}},
      {RewardOrder::CloseThenReward, false, {"resumed", "closed", "reward 10 coins"}},
      {RewardOrder::CloseThenReward, true, {"resumed", "closed", "reward 10 coins"}},
      {RewardOrder::NoReward, false, {"resumed", "closed"}},
  };
  for (const Case& c : cases) {
    LocalAdsSettings ads;
    ads.rewardOrder = c.order;
    AdsWorld world(Quick(ads));
    world.LoadRewarded();
    world.sdk.Frames(1);
    if (c.destroyOnClose) {
      // Replaces the journal's handler, so it must write "closed" itself. It then destroys the ad
      // before its reward has been paid, and the reward must still arrive.
      world.rewarded->OnAdFullScreenContentClosed = [&] {
        world.journal.push_back("closed");
        world.rewarded->Destroy();
        world.rewarded.reset();
      };
    }
    world.ShowRewarded();
    // Twice the ad's length, so a second reward or a late event would appear in the journal.
    world.sdk.Frames(120);
    std::vector<std::string> expected = {"paused", "opened"};
    expected.insert(expected.end(), c.after.begin(), c.after.end());
    EXPECT_EQ(world.journal, expected) << static_cast<int>(c.order) << " " << c.destroyOnClose;
  }
}

TEST(LocalAds, DestroyingTheAdOnScreenTakesItOffWithNoFurtherEvent) {
  AdsWorld world;
  world.LoadRewarded();
  world.sdk.Frames(1);
  world.ShowRewarded();
  world.sdk.Frames(2);
  world.rewarded->Destroy();
  // Destroy frees the screen at once, without waiting for a frame.
  EXPECT_FALSE(world.sdk.Ads().ShowingFormat());
  world.sdk.Frames(120);
  // The game is resumed even so, or it would stay paused for good. The closed event and the reward
  // are not raised.
  EXPECT_EQ(world.journal, (std::vector<std::string>{"paused", "opened", "resumed"}));
  // Unlike an ad that was already shown, a destroyed one does not even report a failure: the
  // journal stays at three entries.
  world.rewarded->Show({});  // a destroyed ad shows nothing
  world.sdk.Frames(2);
  EXPECT_EQ(world.journal.size(), 3u);
}

TEST(LocalAds, AdsOutliveTheNetworkHarmlessly) {
  std::unique_ptr<InterstitialAd> kept;
  std::unique_ptr<engine::sdk::BannerView> banner;
  {
    test::LocalSdkRuntime sdk(Quick());
    sdk.Ads().LoadInterstitialAd(
        kInterstitial, {},
        [&](std::unique_ptr<InterstitialAd> ad, std::optional<AdError>) { kept = std::move(ad); });
    banner = sdk.Ads().CreateBannerView("local-test/banner", AdSize::Banner, AdPosition::Top);
    sdk.Frames(1);
    // Stops here if nothing was loaded, since the calls below go through the pointer unchecked.
    ASSERT_TRUE(kept);
  }
  // The runtime is gone by now, while the ad and the banner are still held. Their calls must do
  // nothing rather than reach for the network that made them.
  EXPECT_FALSE(kept->CanShowAd());
  kept->Show();
  kept->Destroy();
  banner->LoadAd({});
  banner->Show();
  banner->Destroy();
}

// ---- banners

struct BannerWorld : AdsWorld {
  BannerWorld() : AdsWorld(Quick()) {}
  std::unique_ptr<engine::sdk::BannerView> Make(AdSize size, AdPosition position) {
    auto view = Ads().CreateBannerView("local-test/banner", size, position);
    // The handlers capture this world. The tests declare the banner after the world, so it is
    // destroyed first.
    view->OnBannerAdLoaded = [this] { journal.push_back("loaded"); };
    view->OnAdImpressionRecorded = [this] { journal.push_back("impression"); };
    view->OnAdPaid = [this](const engine::sdk::AdValue&) { journal.push_back("paid"); };
    view->OnAdClicked = [this] { journal.push_back("clicked"); };
    return view;
  }
  engine::UiSystem& Ui() { return sdk.runtime.Ui(); }
  // The banner's object in the overlay, if drawn.
  engine::Object* Drawn(std::string_view name) {
    // The layer may not exist yet, as before a first banner is drawn. That reads as not drawn.
    engine::Object* layer = sdk.runtime.GetWorld().Find("SdkAdOverlay/Banners");
    if (!layer) return nullptr;
    for (std::size_t i = 0; i < layer->ChildCount(); ++i) {
      engine::Object* child = layer->Child(i);
      // Matches the start of the name only, so whatever follows it is left open. A hidden banner
      // can still be a child of the layer, and the activity check passes over it.
      if (child->Name().rfind(name, 0) == 0 && child->ActiveInHierarchy()) return child;
    }
    return nullptr;
  }
};

TEST(LocalAds, ABannerLoadedHiddenRecordsItsImpressionWhenFirstShown) {
  BannerWorld world;
  auto banner = world.Make(AdSize::Banner, AdPosition::Bottom);
  banner->LoadAd({});
  // Hidden before a frame has run, so the load completes while the banner is out of sight. It
  // still reports loaded, but no impression and no payment.
  banner->Hide();
  world.sdk.Frames(2);
  EXPECT_EQ(world.journal, (std::vector<std::string>{"loaded"}));
  EXPECT_EQ(world.sdk.Ads().DrawnBanners(), 0u);
  banner->Show();
  world.sdk.Frames(1);
  EXPECT_EQ(world.journal, (std::vector<std::string>{"loaded", "impression", "paid"}));
  banner->Hide();
  banner->Show();
  world.sdk.Frames(2);
  EXPECT_EQ(world.journal.size(), 3u);  // one impression per banner
}

TEST(LocalAds, BannersSitAtTheirAnchorAndSize) {
  BannerWorld world;
  // The overlay is laid out for a width of 960, and 1280 / 960 = 4/3. The sizes expected below are
  // reference sizes times this factor.
  world.Ui().SetWindowSize(1280, 720);  // 4/3 window pixels per reference pixel
  auto banner = world.Make(AdSize::Banner, AdPosition::Bottom);
  auto rectangle = world.Make(AdSize::MediumRectangle, AdPosition::TopRight);
  banner->LoadAd({});
  rectangle->LoadAd({});
  world.sdk.Frames(2);
  engine::World& w = world.sdk.runtime.GetWorld();
  const auto bannerRect = world.Ui().RectOf(w, *world.Drawn("Banner"));
  const auto rectangleRect = world.Ui().RectOf(w, *world.Drawn("MediumRectangle"));
  // Both rectangles must exist before they are read. Two frames have passed, so that the loads
  // have arrived and the banners are drawn.
  ASSERT_TRUE(bannerRect && rectangleRect);
  EXPECT_NEAR(bannerRect->size.x, 320 * 4.0f / 3, 0.01);
  EXPECT_NEAR(bannerRect->size.y, 50 * 4.0f / 3, 0.01);
  EXPECT_NEAR(bannerRect->Center().x, 640, 0.01);
  // The y axis runs downwards: the bottom edge of the window is at 720 and the top edge at 0.
  EXPECT_NEAR(bannerRect->Max().y, 720, 0.01);
  // 300 reference pixels wide, times 4/3.
  EXPECT_NEAR(rectangleRect->size.x, 400, 0.01);
  EXPECT_NEAR(rectangleRect->size.y, 250 * 4.0f / 3, 0.01);
  EXPECT_NEAR(rectangleRect->Max().x, 1280, 0.01);
  EXPECT_NEAR(rectangleRect->min.y, 0, 0.01);
}

TEST(LocalAds, AClickOnAShownBannerRaisesClickedAndOnAHiddenOneNothing) {
  BannerWorld world;
  // One window pixel per reference pixel, so click positions can be given in reference pixels.
  world.Ui().SetWindowSize(960, 540);
  auto banner = world.Make(AdSize::Banner, AdPosition::Top);
  banner->LoadAd({});
  world.sdk.Frames(2);
  engine::World& w = world.sdk.runtime.GetWorld();
  // A banner 320 by 50 centred at the top covers x from 320 to 640 and y from 0 to 50. This point
  // is its middle.
  EXPECT_TRUE(world.Ui().ClickAt(w, {480, 25}));
  world.sdk.Frames(1);
  EXPECT_EQ(world.journal.back(), "clicked");
  banner->Hide();
  world.sdk.Frames(1);
  // False means that nothing took the click, so a hidden banner does not swallow input meant for
  // the game.
  EXPECT_FALSE(world.Ui().ClickAt(w, {480, 25}));
  world.sdk.Frames(1);
  EXPECT_EQ(std::count(world.journal.begin(), world.journal.end(), "clicked"), 1);
}

TEST(LocalAds, BannersStayThroughSceneChangesUntilHidden) {
  BannerWorld world;
  engine::World& w = world.sdk.runtime.GetWorld();
  w.RegisterScene("One", [](engine::World& into) { into.CreateObject("Thing"); });
  w.RegisterScene("Two", [](engine::World& into) { into.CreateObject("Other"); });
  w.LoadSceneNow("One");
  auto banner = world.Make(AdSize::Banner, AdPosition::Bottom);
  banner->LoadAd({});
  world.sdk.Frames(2);
  w.LoadScene("Two");
  world.sdk.Frames(2);
  // The banner is not part of either scene, so replacing the scene does not take it along.
  EXPECT_TRUE(world.Drawn("Banner"));
  banner->Hide();
  world.sdk.Frames(1);
  EXPECT_FALSE(world.Drawn("Banner"));
  banner->Destroy();
  world.sdk.Frames(2);
  // Hiding only stops the drawing, while destroying removes the banner's object. The layer itself
  // stays, ready for the next banner.
  EXPECT_EQ(w.Find("SdkAdOverlay/Banners")->ChildCount(), 0u);
}

TEST(LocalAds, ALaterLoadReplacesOneStillRunning) {
  LocalAdsSettings ads;
  ads.loadLatency = 1;
  AdsWorld world(LocalSdkSettings{ads, {}, {}});
  auto banner = world.Ads().CreateBannerView("local-test/banner", AdSize::Banner, AdPosition::Top);
  int loaded = 0;
  banner->OnBannerAdLoaded = [&] { ++loaded; };
  banner->LoadAd({});
  world.sdk.Frames(30);
  banner->LoadAd({});
  // The first load was due at frame 60 and the second, asked at frame 30, is due at frame 90. At
  // frame 70 the count is still 0, so the first was dropped; at frame 95 the second has arrived,
  // once.
  world.sdk.Frames(40);
  EXPECT_EQ(loaded, 0);
  world.sdk.Frames(25);
  EXPECT_EQ(loaded, 1);
}

// ---- the windowed form: the player closes the ad

LocalSdkSettings Windowed(RewardOrder order = RewardOrder::RewardThenClose) {
  LocalAdsSettings ads;
  // The ad now stays until it is closed by a click or by CloseFullScreenAd.
  ads.closesByItself = false;
  ads.rewardOrder = order;
  return Quick(ads);
}

TEST(LocalAds, WindowedInterstitialOffersCloseOnlyAfterItsCountdown) {
  AdsWorld world(Windowed());
  world.sdk.runtime.Ui().SetWindowSize(960, 540);
  world.LoadInterstitial();
  world.sdk.Frames(1);
  world.interstitial->Show();
  world.sdk.Frames(2);
  engine::World& w = world.sdk.runtime.GetWorld();
  const engine::Object* countdown = w.Find("SdkAdOverlay/FullScreen/Ad/Countdown/Text");
  ASSERT_TRUE(countdown);
  // Two frames in, a little under a second is left. The label rounds it up.
  EXPECT_EQ(countdown->GetComponent<engine::TextLabel>()->text, "Close in 1 s");
  // An interstitial refuses to close during its countdown. Its close button exists already but is
  // inactive.
  EXPECT_FALSE(world.sdk.Ads().CloseFullScreenAd());
  EXPECT_FALSE(w.Find("SdkAdOverlay/FullScreen/Ad/Close")->ActiveSelf());
  world.sdk.Frames(120);
  EXPECT_EQ(world.sdk.Ads().ShowingFormat(), AdFormat::Interstitial);  // waits for the player
  EXPECT_TRUE(engine::UiSystem::Click(w, "SdkAdOverlay/FullScreen/Ad/Close"));
  world.sdk.Frames(1);
  EXPECT_EQ(world.journal, (std::vector<std::string>{"paused", "opened", "resumed", "closed"}));
  world.sdk.Frames(1);
  // The overlay's objects are looked for a frame after the closed event, when they must be gone.
  EXPECT_FALSE(w.Find("SdkAdOverlay/FullScreen/Ad"));
}

TEST(LocalAds, WindowedRewardedPaysWhenWatchedAndNotWhenClosedEarly) {
  for (const bool early : {false, true}) {
    AdsWorld world(Windowed());
    world.LoadRewarded();
    world.sdk.Frames(1);
    world.ShowRewarded();
    // The ad is one second long: 20 frames leave two thirds of it, and 70 are past its end.
    world.sdk.Frames(early ? 20 : 70);
    engine::World& w = world.sdk.runtime.GetWorld();
    const std::string countdown =
        w.Find("SdkAdOverlay/FullScreen/Ad/Countdown/Text")->GetComponent<engine::TextLabel>()->text;
    EXPECT_EQ(countdown, early ? "Reward in 1 s" : "Reward granted");
    // Unlike an interstitial, a rewarded ad may be closed during its countdown, at the price of
    // the reward.
    EXPECT_TRUE(world.sdk.Ads().CloseFullScreenAd());
    world.sdk.Frames(1);
    // A reward earned by watching comes before the resume here, whereas an ad that closes by
    // itself resumes the game first.
    const std::vector<std::string> expected =
        early ? std::vector<std::string>{"paused", "opened", "resumed", "closed"}
              : std::vector<std::string>{"paused", "opened", "reward 10 coins", "resumed", "closed"};
    EXPECT_EQ(world.journal, expected) << early;
  }
}

TEST(LocalAds, TheFullScreenAdBlocksTheGameBeneath) {
  AdsWorld world(Windowed());
  engine::World& w = world.sdk.runtime.GetWorld();
  world.sdk.runtime.Ui().SetWindowSize(960, 540);
  engine::Object& canvas = w.CreateObject("GameCanvas");
  canvas.AddComponent<engine::Canvas>().referenceResolution = {960, 540};
  engine::Object& play = w.CreateObject("Play", &canvas);
  // Covers the whole canvas, so a click at the window's middle is sure to meet the button.
  play.AddComponent<engine::UiRect>(engine::UiRect::Stretch());
  int pressed = 0;
  play.AddComponent<engine::Button>().AddListener([&] { ++pressed; });
  // Shows that the button can be reached without an ad. Otherwise the refused click below would
  // prove nothing.
  EXPECT_TRUE(world.sdk.runtime.Ui().ClickAt(w, {480, 270}));
  world.LoadInterstitial();
  world.sdk.Frames(1);
  world.interstitial->Show();
  world.sdk.Frames(1);
  EXPECT_FALSE(world.sdk.runtime.Ui().ClickAt(w, {480, 270}));
  EXPECT_EQ(pressed, 1);
}

}  // namespace
