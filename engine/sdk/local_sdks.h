// engine/sdk/local_sdks: puts the three local SDKs into a world.
//
// InstallLocalSdks adds the local ad network, analytics and consent services as world systems
// (so their events stages run after the systems added before them: input and widget clicks come
// first) and provides them as the world's AdsSdk, AnalyticsSdk and ConsentSdk services, which is
// where the game finds them (GetWorld().GetServices().ads). They live as long as the
// world. Call it before the first scene is built.
#pragma once

#include <filesystem>

#include "engine/core/world.h"
#include "engine/sdk/local_settings.h"

namespace engine::sdk {

struct LocalSdks {
  LocalAds* ads = nullptr;
  LocalAnalytics* analytics = nullptr;
  LocalConsent* consent = nullptr;
};

// `eventFile`: where analytics events go (the data folder's analytics.jsonl). `pause`: told when a
// full-screen ad covers the game and when it is gone. `analyticsInstead`: provided as the
// analytics service in place of a LocalAnalytics, which is then not made (`analytics` stays empty).
LocalSdks InstallLocalSdks(World& world, const LocalSdkSettings& settings,
                           const std::filesystem::path& eventFile, LocalAds::PauseHook pause = {},
                           AnalyticsSdk* analyticsInstead = nullptr);

}  // namespace engine::sdk
