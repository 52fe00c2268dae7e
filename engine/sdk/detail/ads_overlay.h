// engine/sdk/detail/ads_overlay: what the local ad network draws, as widgets on its own canvas
// (local_ads.h, "Drawing"). Refresh follows the network's state once per events stage; the
// widgets' buttons send the player's clicks back to the network.
#pragma once

#include <map>
#include <memory>

#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/sdk/detail/ad_network.h"
#include "engine/ui/ui.h"

namespace engine::sdk::detail {

// A banner's size in the overlay's reference pixels.
glm::vec2 BannerSize(AdSize size);
// Where a banner sits: anchor and pivot inside the overlay canvas.
glm::vec2 BannerAnchor(AdPosition position);

class AdsOverlay {
 public:
  AdsOverlay(World& world, std::weak_ptr<AdNetwork> network);
  void Refresh();

 private:
  struct FullScreenView {
    AdId id = 0;
    Ref<Object> object;
    Ref<TextLabel> countdown;
    Ref<Object> countdownPill;  // shown while the countdown has a text
    Ref<Object> closeButton;
  };

  Object& Root();
  Object& Layer(Ref<Object>& layer, const char* name);
  void RefreshBanners(const AdNetwork& network);
  void RefreshFullScreen(const AdNetwork& network);
  Ref<Object> BuildBanner(AdId id, const BannerState& banner);
  void BuildFullScreen(const OnScreenAd& ad);

  World& world;
  std::weak_ptr<AdNetwork> network;
  Ref<Object> root;
  Ref<Object> bannerLayer;      // first child: banners
  Ref<Object> fullScreenLayer;  // second child: drawn over the banners
  std::map<AdId, Ref<Object>> bannerViews;
  FullScreenView fullScreen;
};

}  // namespace engine::sdk::detail
