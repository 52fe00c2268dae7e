/*
 * Adds the ads, analytics and consent services to a world as systems and then points the world's
 * service table at those same objects.
 */
#include "engine/sdk/local_sdks.h"

namespace engine::sdk {

LocalSdks InstallLocalSdks(World& world, const LocalSdkSettings& settings,
                           const std::filesystem::path& eventFile, LocalAds::PauseHook pause,
                           AnalyticsSdk* analyticsInstead) {
  LocalSdks installed;
  installed.ads = &world.AddSystem(std::make_unique<LocalAds>(world, settings.ads, std::move(pause)));
  // A replacement is not added as a system, so the world does not own it and the caller must keep
  // it alive.
  if (!analyticsInstead)
    installed.analytics = &world.AddSystem(std::make_unique<LocalAnalytics>(settings.analytics, eventFile));
  installed.consent = &world.AddSystem(std::make_unique<LocalConsent>(world, settings.consent));
  Services& services = world.GetServices();
  services.ads = installed.ads;
  services.analytics = analyticsInstead ? analyticsInstead : installed.analytics;
  services.consent = installed.consent;
  return installed;
}

}  // namespace engine::sdk
