// What the local ad network's drawing adds to a frame: the sandbox at 1280x720 through the game's
// render stage, with no ad on screen, with both banners, and with both banners under a
// full-screen interstitial, on the software rasteriser in an offscreen (EGL) context, vsync off.
//
//   env -u DISPLAY SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 build/release/bench/sdk/ads_draw_bench
//       [--shots=FOLDER]   also writes FOLDER/ads-<case>.png, and the rewarded ad and the consent
//                          form the same way (ads-rewarded.png, consent-form.png)
//
// The ads are the game's own: the sandbox's AdsManager over the local ad network, asked through
// AdsManager::Instance as the result screen, the panels and the pause button ask. The scene is
// built, stepped until both banners have loaded, then frozen; every iteration draws that frame.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ads/ads_manager.h"
#include "bench/support/frozen_sandbox.h"
#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render.h"
#include "engine/render/render_system.h"
#include "engine/runtime/runtime.h"
#include "scenes/sandbox/sandbox.h"
#include "scenes/scene_list.h"
#include "tests/support/temporary_folder.h"

namespace {

constexpr int kUntilBannersLoad = 330;  // the service asks for them at 2 s and 4 s

enum class OnScreen { Nothing, Banners, BannersAndInterstitial, BannersAndRewarded, ConsentForm };
constexpr const char* kCaseNames[] = {"none", "banners", "banners-interstitial", "rewarded", "consent-form"};

// The sandbox with the local SDKs as a window has them, stepped until both banners have loaded,
// then `shown` put on screen; the same steps in every case, so only what the ads draw differs.
bench::FrozenSandbox MakeSandbox(engine::platform::Window& window, OnScreen shown,
                                 const std::filesystem::path& folder) {
  auto prepare = [shown, folder](engine::Runtime& runtime) {
    engine::sdk::LocalSdkSettings sdk;
    sdk.ads.closesByItself = false;  // as windowed: the ad waits for the player
    sdk.ads.adLength = 15;
    sdk.consent.interactive = true;
    sdk.consent.status = shown == OnScreen::ConsentForm ? engine::sdk::ConsentStatus::Required
                                                        : engine::sdk::ConsentStatus::NotRequired;
    runtime.InstallLocalSdks(sdk, folder / "analytics.jsonl");
  };
  auto settle = [shown](engine::World& world) {
    world.Frame(bench::kStep);  // the service starts
    if (AdsManager* ads = AdsManager::Instance.Get()) {
      // As the main menu's pre-loading does: the shows below find their ads ready.
      ads->RequestNonVideoInterstitialAd();
      ads->RequestRewardedAd();
    }
    for (int i = 0; i < kUntilBannersLoad; ++i) world.Frame(bench::kStep);
    if (AdsManager* ads = AdsManager::Instance.Get();
        ads && shown != OnScreen::Nothing && shown != OnScreen::ConsentForm) {
      ads->ShowBannerAd();
      ads->ShowRectBannerAd();
      if (shown == OnScreen::BannersAndInterstitial) ads->ShowNonVideoInterstitialAd();
      if (shown == OnScreen::BannersAndRewarded) ads->ShowRewardedAd();
    }
    for (int i = 0; i < 90; ++i) world.Frame(bench::kStep);
  };
  return bench::FrozenSandbox(window, engine::render::Quality::Medium, prepare, settle);
}

// range(0): what is on screen (OnScreen).
void BM_SandboxFrameWithAds(benchmark::State& state) {
  engine::platform::Window* window = bench::HiddenWindow();
  if (!window) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  const auto shown = static_cast<OnScreen>(state.range(0));
  const test::TemporaryFolder temporary;
  const std::filesystem::path& folder = temporary.Path();
  {
    AdsManager::Instance.Reset();
    bench::FrozenSandbox sandbox = MakeSandbox(*window, shown, folder);
    if (!sandbox.Ready()) {
      state.SkipWithError("no renderer or widget layer");
      return;
    }
    for (int i = 0; i < 5; ++i) sandbox.Draw();
    glFinish();
    double stageMs = 0;
    for (auto _ : state) {
      sandbox.Draw();
      stageMs += sandbox.Stats().StageMs();
    }
    glFinish();
    if (!bench::ShotsFolder().empty())
      sandbox.Draw(bench::ShotsFolder() / (std::string("ads-") + kCaseNames[state.range(0)] + ".png"));
    state.counters["stage_ms"] = stageMs / static_cast<double>(state.iterations());
    state.counters["banners"] = static_cast<double>(sandbox.Runtime().LocalSdks().ads->DrawnBanners());
    state.counters["full_screen"] = sandbox.Runtime().LocalSdks().ads->ShowingFormat().has_value() ? 1 : 0;
  }
}
BENCHMARK(BM_SandboxFrameWithAds)
    ->ArgName("shown")
    ->Arg(static_cast<int>(OnScreen::Nothing))
    ->Arg(static_cast<int>(OnScreen::Banners))
    ->Arg(static_cast<int>(OnScreen::BannersAndInterstitial))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// Only for the pictures: the rewarded ad and the consent form, one frame each.
void WriteOtherShots() {
  engine::platform::Window* window = bench::HiddenWindow();
  if (bench::ShotsFolder().empty() || !window) return;
  const test::TemporaryFolder temporary;
  const std::filesystem::path& folder = temporary.Path();
  for (const OnScreen shown : {OnScreen::BannersAndRewarded, OnScreen::ConsentForm}) {
    AdsManager::Instance.Reset();
    bench::FrozenSandbox sandbox = MakeSandbox(*window, shown, folder);
    if (!sandbox.Ready()) break;
    for (int i = 0; i < 3; ++i) sandbox.Draw();
    sandbox.Draw(bench::ShotsFolder() / (std::string(shown == OnScreen::ConsentForm ? "" : "ads-") +
                                         kCaseNames[static_cast<int>(shown)] + ".png"));
  }
}

}  // namespace

int main(int argc, char** argv) {
  bench::TakeShotsOption(argc, argv);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const char* threads = std::getenv("LP_NUM_THREADS");
  benchmark::AddCustomContext("LP_NUM_THREADS", threads ? threads : "unset (llvmpipe uses one per CPU)");
  benchmark::AddCustomContext("shown", "0 no ad, 1 both banners, 2 both banners and an interstitial");
  benchmark::AddCustomContext("frame", "1280x720, Medium, vsync off");
  engine::log::SetMinimumLevel(engine::log::Level::Warning);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  WriteOtherShots();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
