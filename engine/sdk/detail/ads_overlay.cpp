// The local ad network's drawing: banners at their anchors, the full-screen ad over everything.
#include "engine/sdk/detail/ads_overlay.h"

#include <cmath>
#include <string>

#include "engine/sdk/detail/overlay_widgets.h"

namespace engine::sdk::detail {
namespace {

// Turns the ad network's current state into widgets and decides nothing about the ads themselves.
// Each Refresh compares the network's banners and its on-screen ad with the views built earlier,
// then builds, switches or removes whatever differs. Root has to run before either builder,
// because both dereference the layers it creates. Clicks travel the other way: the button handlers
// call the network through a weak pointer and do nothing once it is gone.
constexpr UiColor kWhite{1, 1, 1, 1};
constexpr UiColor kInk{0.08f, 0.08f, 0.1f, 1};
constexpr UiColor kBadge{0.98f, 0.8f, 0.2f, 1};
constexpr UiColor kShade{0.05f, 0.05f, 0.07f, 1};

std::string SizeText(AdSize size) { return size == AdSize::Banner ? "320x50" : "300x250"; }

// A small "Test Ad" badge in a corner of `parent`, as test creatives carry.
void AddTestBadge(World& world, Object& parent, float scale) {
  Panel& badge =
      AddPanel(world, parent, "TestAd",
               UiRect::Fixed({0, 0}, {4 * scale, 4 * scale}, {64 * scale, 18 * scale}), kBadge, 3 * scale);
  AddText(world, badge.GetObject(), "Text", UiRect::Stretch(), "Test Ad", 12 * scale, kInk, true);
}

// Seconds are rounded up, so 4.2 s left reads 5. The small subtraction absorbs rounding in the
// summed clock: 3.0000001 reads 3, not 4. The empty result, for an ad without a reward whose
// countdown is over, makes RefreshFullScreen hide the pill. `order` matters only once a rewarded
// ad is over.
std::string Countdown(const OnScreenAd& ad, double secondsLeft, RewardOrder order) {
  const int seconds = static_cast<int>(std::ceil(secondsLeft - 1e-6));
  const bool rewarded = ad.format == AdFormat::Rewarded || ad.format == AdFormat::RewardedInterstitial;
  if (!rewarded) return ad.over ? "" : "Close in " + std::to_string(seconds) + " s";
  if (!ad.over) return "Reward in " + std::to_string(seconds) + " s";
  return order == RewardOrder::NoReward ? "No reward" : "Reward granted";
}

}  // namespace

glm::vec2 BannerSize(AdSize size) {
  return size == AdSize::Banner ? glm::vec2(320, 50) : glm::vec2(300, 250);
}

// Both axes run from 0 to 1, with y = 0 at the top. The value serves as pivot too, so BottomRight
// {1, 1} puts the banner's own bottom right corner on the canvas's. Center shares the final return
// with any value outside the enum.
glm::vec2 BannerAnchor(AdPosition position) {
  switch (position) {
    case AdPosition::Top:
      return {0.5f, 0};
    case AdPosition::Bottom:
      return {0.5f, 1};
    case AdPosition::TopLeft:
      return {0, 0};
    case AdPosition::TopRight:
      return {1, 0};
    case AdPosition::BottomLeft:
      return {0, 1};
    case AdPosition::BottomRight:
      return {1, 1};
    case AdPosition::Center:
      break;
  }
  return {0.5f, 0.5f};
}

AdsOverlay::AdsOverlay(World& w, std::weak_ptr<AdNetwork> n) : world(w), network(std::move(n)) {}

Object& AdsOverlay::Root() {
  if (!root) {
    Object& made = MakeOverlayCanvas(world, "SdkAdOverlay", kAdsSortOrder);
    root = Ref<Object>(made);
    bannerLayer = Ref<Object>(world.CreateObject("Banners", &made));
    fullScreenLayer = Ref<Object>(world.CreateObject("FullScreen", &made));
    // Views kept from an earlier root would point into the old canvas. Forgetting them makes the
    // refresh that follows build them again under the new layers.
    bannerViews.clear();
    fullScreen = {};
  }
  return *root;
}

void AdsOverlay::Refresh() {
  // Held for the whole refresh, so the references to banners and the ad taken below stay valid.
  const std::shared_ptr<AdNetwork> live = network.lock();
  if (!live) return;
  // Nothing is made until there is something to draw: a game without ads has no overlay.
  if (!root && live->Banners().empty() && !live->OnScreen()) return;
  // Once a root exists this is reached even with no ads left, which is how the last views get
  // removed.
  Root();
  RefreshBanners(*live);
  RefreshFullScreen(*live);
}

void AdsOverlay::RefreshBanners(const AdNetwork& live) {
  for (auto at = bannerViews.begin(); at != bannerViews.end();) {
    if (live.Banners().count(at->first) == 0) {
      Remove(world, at->second);
      at = bannerViews.erase(at);
    } else {
      ++at;
    }
  }
  for (const auto& [id, banner] : live.Banners()) {
    // A new id gets an empty entry here, and its widgets are built only when the banner is first
    // drawn. Hiding it later just deactivates them, so showing it again needs no rebuild.
    Ref<Object>& view = bannerViews[id];
    const bool drawn = AdNetwork::Drawn(banner);
    if (!view && drawn) view = BuildBanner(id, banner);
    if (Object* object = view.Get(); object && object->ActiveSelf() != drawn) object->SetActive(drawn);
  }
}

Ref<Object> AdsOverlay::BuildBanner(AdId id, const BannerState& banner) {
  const glm::vec2 size = BannerSize(banner.size);
  const glm::vec2 anchor = BannerAnchor(banner.position);
  Object& layer = *bannerLayer;
  const std::string name = banner.size == AdSize::Banner ? "Banner" : "MediumRectangle";
  // The handler captures the id rather than the banner, whose state may be gone by the time of a
  // click.
  Button& button = AddButton(world, layer, name + std::to_string(id), UiRect::Fixed(anchor, {0, 0}, size), "",
                             HueColor(banner.look), kWhite, [weak = network, id] {
                               if (auto live = weak.lock()) live->ClickBanner(id);
                             });
  button.cornerRadius = 0;
  Object& object = button.GetObject();
  const std::string title = banner.size == AdSize::Banner ? "Banner" : "Medium rectangle";
  if (banner.size == AdSize::Banner) {
    AddTestBadge(world, object, 1);
    // The title starts at a quarter of the width, 80 of 320, clear of the badge that ends at 4 +
    // 64 = 68.
    AddText(world, object, "Title", UiRect::Stretch({0.25f, 0}, {1, 1}), title + " " + SizeText(banner.size),
            20, kWhite, true);
  } else {
    AddTestBadge(world, object, 1.4f);
    AddText(world, object, "Title", UiRect::Fixed({0.5f, 0.3f}, {0, 0}, {280, 40}), title, 28, kWhite, true);
    AddText(world, object, "Size", UiRect::Fixed({0.5f, 0.48f}, {0, 0}, {280, 30}), SizeText(banner.size), 20,
            kWhite);
    Panel& action =
        AddPanel(world, object, "LearnMore", UiRect::Fixed({0.5f, 0.78f}, {0, 0}, {160, 40}), kWhite, 8);
    AddText(world, action.GetObject(), "Text", UiRect::Stretch(), "Learn more", 18, kInk, true);
  }
  return Ref<Object>(object);
}

void AdsOverlay::RefreshFullScreen(const AdNetwork& live) {
  const std::optional<OnScreenAd>& ad = live.OnScreen();
  if (!ad) {
    Remove(world, fullScreen.object);
    fullScreen = {};
    return;
  }
  // A different id means one ad followed another between two refreshes. The old view goes first;
  // BuildFullScreen then overwrites every field of `fullScreen`.
  if (!fullScreen.object || fullScreen.id != ad->id) {
    Remove(world, fullScreen.object);
    BuildFullScreen(*ad);
  }
  const std::string countdown = Countdown(*ad, live.SecondsLeft(), live.Settings().rewardOrder);
  SetText(fullScreen.countdown.Get(), countdown);
  // The pill goes with its text: an ad whose countdown is over shows no empty one.
  if (Object* pill = fullScreen.countdownPill.Get(); pill && pill->ActiveSelf() == countdown.empty())
    pill->SetActive(!countdown.empty());
  if (Object* close = fullScreen.closeButton.Get()) {
    const bool shown = live.CloseButtonShown();
    if (close->ActiveSelf() != shown) close->SetActive(shown);
  }
}

void AdsOverlay::BuildFullScreen(const OnScreenAd& ad) {
  Object& layer = *fullScreenLayer;
  // Blocks every pointer: nothing of the game beneath can be pressed while an ad covers it.
  Panel& shade = AddPanel(world, layer, "Ad", UiRect::Stretch(), kShade);
  Object& screen = shade.GetObject();
  const UiColor colour = HueColor(ad.look);
  // The offset of 10 puts the card's top at (540 - 380) / 2 + 10 = 90 on the reference canvas,
  // below the countdown (14 to 50) and the close button (14 to 54).
  Panel& card =
      AddPanel(world, screen, "Creative", UiRect::Fixed({0.5f, 0.5f}, {0, 10}, {620, 380}), colour, 18);
  Object& creative = card.GetObject();
  AddTestBadge(world, creative, 1.6f);
  AddText(world, creative, "Format", UiRect::Fixed({0.5f, 0.3f}, {0, 0}, {600, 70}),
          std::string(AdFormatTitle(ad.format)), 54, kWhite, true);
  AddText(world, creative, "Network", UiRect::Fixed({0.5f, 0.5f}, {0, 0}, {600, 30}),
          "A test ad of the local ad network", 22, kWhite);
  AddText(world, creative, "Unit", UiRect::Fixed({0.5f, 0.62f}, {0, 0}, {600, 24}), ad.unit, 16,
          UiColor(1, 1, 1, 0.8f));
  Panel& action =
      AddPanel(world, creative, "Install", UiRect::Fixed({0.5f, 0.84f}, {0, 0}, {200, 48}), kWhite, 10);
  AddText(world, action.GetObject(), "Text", UiRect::Stretch(), "Install", 24, kInk, true);

  Panel& timer = AddPanel(world, screen, "Countdown", UiRect::Fixed({0, 0}, {16, 14}, {190, 36}),
                          UiColor(0, 0, 0, 0.55f), 18);
  // Left empty because RefreshFullScreen sets the text right after building.
  fullScreen.countdown =
      Ref<TextLabel>(AddText(world, timer.GetObject(), "Text", UiRect::Stretch(), "", 18, kWhite, true));
  fullScreen.countdownPill = Ref<Object>(timer.GetObject());
  // Built for every ad; RefreshFullScreen then shows or hides it as the network's CloseButtonShown
  // says.
  Button& close = AddButton(
      world, screen, "Close", UiRect::Fixed({1, 0}, {-16, 14}, {40, 40}), "X",
      UiColor(0.15f, 0.15f, 0.17f, 0.9f), kWhite,
      [weak = network] {
        if (auto live = weak.lock()) live->CloseByPlayer();
      },
      22);
  // Half of the 40 pixel side, which makes the button a circle.
  close.cornerRadius = 20;
  fullScreen.id = ad.id;
  fullScreen.object = Ref<Object>(screen);
  fullScreen.closeButton = Ref<Object>(close.GetObject());
}

}  // namespace engine::sdk::detail
