// LocalAds: the AdsSdk face of the local ad network, and the ad objects it hands out.
#include "engine/sdk/local_ads.h"

#include <array>

#include "engine/sdk/detail/ad_network.h"
#include "engine/sdk/detail/ads_overlay.h"

namespace engine::sdk {
namespace {

using detail::AdId;
using detail::AdNetwork;

// Puts a public ad interface over one shared AdNetwork, which holds all ad state and decides every
// outcome. LocalAds holds the network by shared pointer, while each ad or banner object keeps a
// weak pointer and the id it got on registering, so its calls do nothing once the network is gone.
// A full-screen load goes to the network with a completion lambda, and only a fill creates the ad
// object. RunStage drives it all, advancing the network first and then redrawing the overlay. Unit
// identifiers are checked by plain string parsing against the format name table.
struct FormatNames {
  std::string_view name;
  std::string_view title;
};
// Indexed by the numeric value of AdFormat, so the rows must stay in enum order. A missing row
// would still compile and give empty names. The first column is also part of the unit identifiers,
// so changing a name there changes which identifiers fill.
constexpr std::array<FormatNames, kAdFormatCount> kFormatNames = {{
    {"banner", "Banner"},
    {"interstitial", "Interstitial"},
    {"rewarded", "Rewarded"},
    {"rewarded-interstitial", "Rewarded interstitial"},
    {"app-open", "App open"},
}};

// The two prefixes cannot both match: they differ at the sixth character, '-' against '/'.
// IsLocalAdUnit may therefore test them in either order.
constexpr std::string_view kTestPrefix = "local-test/";
constexpr std::string_view kUnitPrefix = "local/";

// Built on the first call and kept for the whole run, so the reference handed out stays valid.
// Each id is the test prefix plus the format name, for example "local-test/app-open".
const TestAdUnitIds& PublishedTestUnits() {
  static const TestAdUnitIds units = [] {
    const auto id = [](AdFormat format) {
      return std::string(kTestPrefix) + std::string(AdFormatName(format));
    };
    // Filled by position, so this order has to follow the fields of TestAdUnitIds.
    return TestAdUnitIds{id(AdFormat::Banner), id(AdFormat::Interstitial), id(AdFormat::Rewarded),
                         id(AdFormat::RewardedInterstitial), id(AdFormat::AppOpen)};
  }();
  return units;
}

class LocalBannerView final : public BannerView {
 public:
  // CreateBannerView passes a network that LocalAds still holds, so lock() succeeds here. The id
  // initialiser reads the member, not the moved-from parameter, which works because `network` is
  // declared before `id`.
  LocalBannerView(std::weak_ptr<AdNetwork> n, const std::string& unit, AdSize size, AdPosition position)
      : network(std::move(n)), id(network.lock()->AddBanner(*this, unit, size, position)) {}
  // After an explicit Destroy this passes the same id to Forget a second time, so Forget has to
  // accept an id it has already dropped.
  ~LocalBannerView() override { Destroy(); }

  void LoadAd(const AdRequest&) override {
    // The locked pointer keeps the network alive until the call returns, even if its owner lets go
    // of it meanwhile.
    if (auto live = network.lock()) live->LoadBanner(id);
  }
  void Show() override {
    if (auto live = network.lock()) live->SetBannerVisible(id, true);
  }
  void Hide() override {
    if (auto live = network.lock()) live->SetBannerVisible(id, false);
  }
  void Destroy() override {
    if (auto live = network.lock()) live->Forget(id);
  }

 private:
  std::weak_ptr<AdNetwork> network;
  AdId id;
};

// What the four full-screen formats share: registration, can-show, destroy.
template <class Base>
class LocalFullScreen : public Base {
 public:
  LocalFullScreen(std::weak_ptr<AdNetwork> n, AdFormat format, const std::string& unit)
      : network(std::move(n)), id(network.lock()->AddFullScreen(*this, format, unit)) {}
  // A virtual call in a destructor stops at this class, so a Destroy override in a derived ad
  // would not run from here.
  ~LocalFullScreen() override { Destroy(); }

  bool CanShowAd() const override {
    auto live = network.lock();
    return live && live->CanShow(id);
  }
  void Destroy() override {
    if (auto live = network.lock()) live->Forget(id);
  }

 protected:
  // Common path of the four Show methods, whose signatures differ between formats. Interstitial
  // and app-open ads pass an empty callback because their interface has no reward.
  void ShowWith(RewardCallback onReward) {
    if (auto live = network.lock()) live->Show(id, std::move(onReward));
  }

 private:
  std::weak_ptr<AdNetwork> network;
  AdId id;
};

class LocalInterstitial final : public LocalFullScreen<InterstitialAd> {
 public:
  using LocalFullScreen::LocalFullScreen;
  void Show() override { ShowWith({}); }
};

class LocalAppOpen final : public LocalFullScreen<AppOpenAd> {
 public:
  using LocalFullScreen::LocalFullScreen;
  void Show() override { ShowWith({}); }
};

class LocalRewarded final : public LocalFullScreen<RewardedAd> {
 public:
  using LocalFullScreen::LocalFullScreen;
  void Show(RewardCallback onReward) override { ShowWith(std::move(onReward)); }
};

class LocalRewardedInterstitial final : public LocalFullScreen<RewardedInterstitialAd> {
 public:
  using LocalFullScreen::LocalFullScreen;
  void Show(RewardCallback onReward) override { ShowWith(std::move(onReward)); }
};

// Loads `format` and, when it fills, hands a new `Made` ad to the callback.
template <class Made, class Ad>
void LoadFullScreen(const std::shared_ptr<AdNetwork>& network, AdFormat format, const std::string& unit,
                    LoadCallback<Ad> callback) {
  // The network keeps this lambda until the load is delivered, so it captures a weak pointer. A
  // shared one would make the network own itself and never be freed.
  network->Load(format, unit,
                [weak = std::weak_ptr<AdNetwork>(network), format, unit,
                 callback = std::move(callback)](std::optional<AdError> error) {
                  // Without a callback nobody could own the ad, so none is created or registered.
                  if (!callback) return;
                  if (error) return callback(nullptr, std::move(error));
                  // Constructing the ad registers it, and ownership goes to the callback. If the
                  // callback lets the pointer go, the destructor makes the network forget the ad
                  // again.
                  callback(std::make_unique<Made>(weak, format, unit), std::nullopt);
                });
}

}  // namespace

// The index is not checked, so `format` must be one of the declared enum values.
std::string_view AdFormatName(AdFormat format) { return kFormatNames[static_cast<std::size_t>(format)].name; }
std::string_view AdFormatTitle(AdFormat format) {
  return kFormatNames[static_cast<std::size_t>(format)].title;
}

// Writes `why` only on failure; on success the caller's string is left as it was.
bool IsLocalAdUnit(std::string_view adUnitId, AdFormat format, std::string* why) {
  const std::string_view name = AdFormatName(format);
  // Returns false so that each rejection can set the text and leave in one statement.
  const auto explain = [&](std::string text) {
    if (why) *why = std::move(text);
    return false;
  };
  // substr shortens the count for an identifier shorter than the prefix, so short and empty ones
  // simply fail to match.
  if (adUnitId.substr(0, kTestPrefix.size()) == kTestPrefix) {
    if (adUnitId.substr(kTestPrefix.size()) == name) return true;
    return explain("Invalid request: '" + std::string(adUnitId) + "' is not the " + std::string(name) +
                   " test unit (" + std::string(kTestPrefix) + std::string(name) + ").");
  }
  if (adUnitId.substr(0, kUnitPrefix.size()) == kUnitPrefix) {
    const std::string_view rest = adUnitId.substr(kUnitPrefix.size());
    const std::size_t slash = rest.find('/');
    const std::string_view unitFormat = rest.substr(0, slash);
    // For "local/rewarded/level/end", `rest` is "rewarded/level/end", the slash is at 8 and the
    // format is "rewarded"; later slashes belong to the name. "local/banner/" fails, since slash +
    // 1 is 7 and `rest` is 7 long.
    if (slash != std::string_view::npos && slash + 1 < rest.size() && unitFormat == name) return true;
    // Well formed but for another format, such as "local/banner/top" asked for as rewarded.
    // Identifiers with no name part drop through to the general text below.
    if (slash != std::string_view::npos && slash + 1 < rest.size())
      return explain("Invalid request: ad unit '" + std::string(adUnitId) + "' is a " +
                     std::string(unitFormat) + " unit, not " + std::string(name) + ".");
  }
  return explain("Invalid request: unknown ad unit '" + std::string(adUnitId) +
                 "'; this network serves local/" + std::string(name) + "/<name> and " +
                 std::string(kTestPrefix) + std::string(name) + ".");
}

LocalAds::LocalAds(World& w, LocalAdsSettings settings, PauseHook pause)
    : network(std::make_shared<AdNetwork>(settings, std::move(pause))),
      overlay(std::make_unique<detail::AdsOverlay>(w, network)) {}

// Defined here because the header only forward-declares AdsOverlay, and unique_ptr needs the
// complete type to delete it.
LocalAds::~LocalAds() = default;

void LocalAds::SetRaiseAdEventsOnMainThread(bool) {
  // Every event is raised in the events stage of the main thread either way.
}

void LocalAds::Initialize(std::function<void(const InitializationStatus*)> onComplete) {
  network->Initialize(std::move(onComplete));
}

const TestAdUnitIds& LocalAds::TestUnitIds() const { return PublishedTestUnits(); }

std::unique_ptr<BannerView> LocalAds::CreateBannerView(const std::string& adUnitId, AdSize size,
                                                       AdPosition position) {
  return std::make_unique<LocalBannerView>(network, adUnitId, size, position);
}

void LocalAds::LoadInterstitialAd(const std::string& adUnitId, const AdRequest&,
                                  LoadCallback<InterstitialAd> callback) {
  LoadFullScreen<LocalInterstitial>(network, AdFormat::Interstitial, adUnitId, std::move(callback));
}

void LocalAds::LoadRewardedAd(const std::string& adUnitId, const AdRequest&,
                              LoadCallback<RewardedAd> callback) {
  LoadFullScreen<LocalRewarded>(network, AdFormat::Rewarded, adUnitId, std::move(callback));
}

void LocalAds::LoadRewardedInterstitialAd(const std::string& adUnitId, const AdRequest&,
                                          LoadCallback<RewardedInterstitialAd> callback) {
  LoadFullScreen<LocalRewardedInterstitial>(network, AdFormat::RewardedInterstitial, adUnitId,
                                            std::move(callback));
}

// Orientation and request are ignored; only the unit and the format reach the network.
void LocalAds::LoadAppOpenAd(const std::string& adUnitId, ScreenOrientation, const AdRequest&,
                             LoadCallback<AppOpenAd> callback) {
  LoadFullScreen<LocalAppOpen>(network, AdFormat::AppOpen, adUnitId, std::move(callback));
}

void LocalAds::RunStage(Stage stage, World& w) {
  if (stage != Stage::Events) return;
  // Tick comes before Refresh so the overlay shows what this frame's handlers changed.
  network->Tick(w.GetTime().deltaTime);
  overlay->Refresh();
}

const LocalAdsSettings& LocalAds::Settings() const { return network->Settings(); }
void LocalAds::SetSettings(const LocalAdsSettings& next) { network->SetSettings(next); }
double LocalAds::Now() const { return network->Clock().Now(); }

std::optional<AdFormat> LocalAds::ShowingFormat() const {
  const auto& ad = network->OnScreen();
  return ad ? std::optional<AdFormat>(ad->format) : std::nullopt;
}

double LocalAds::SecondsLeft() const { return network->SecondsLeft(); }
bool LocalAds::CloseFullScreenAd() { return network->CloseByPlayer(); }

std::size_t LocalAds::DrawnBanners() const {
  std::size_t drawn = 0;
  for (const auto& [id, banner] : network->Banners()) drawn += AdNetwork::Drawn(banner) ? 1 : 0;
  return drawn;
}

}  // namespace engine::sdk
