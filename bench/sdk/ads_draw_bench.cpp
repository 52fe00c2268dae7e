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
#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/prefs/prefs.h"
#include "engine/render/detail/imgui_layer.h"
#include "engine/render/render.h"
#include "engine/render/render_system.h"
#include "engine/runtime/runtime.h"
#include "scenes/sandbox/sandbox.h"
#include "scenes/scene_list.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kStep = 1.0f / 60.0f;
constexpr int kUntilBannersLoad = 330;  // the service asks for them at 2 s and 4 s

enum class OnScreen { Nothing, Banners, BannersAndInterstitial, BannersAndRewarded, ConsentForm };
constexpr const char* kCaseNames[] = {"none", "banners", "banners-interstitial", "rewarded", "consent-form"};

std::filesystem::path& ShotsFolder() {
  static std::filesystem::path folder;
  return folder;
}

engine::platform::Window* TheWindow() {
  static std::unique_ptr<engine::platform::Window> window = [] {
    engine::platform::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.resizable = false;
    options.hidden = true;
    options.vsync = false;
    return engine::platform::Window::Open(options);
  }();
  return window.get();
}

class FrozenSandbox {
 public:
  FrozenSandbox(engine::platform::Window& window, OnScreen shown, const std::filesystem::path& folder)
      : renderer(engine::render::Renderer::Create(engine::render::Quality::Medium)),
        layer(engine::render::detail::ImGuiLayer::Create(window)),
        prefs(engine::prefs::MakeMemoryStore()) {
    engine::World& world = runtime.GetWorld();
    world.Provide<engine::prefs::PreferenceStore>(prefs.get());
    engine::sdk::LocalSdkSettings sdk;
    sdk.ads.closesByItself = false;  // as windowed: the ad waits for the player
    sdk.ads.adLength = 15;
    sdk.consent.interactive = true;
    sdk.consent.status = shown == OnScreen::ConsentForm ? engine::sdk::ConsentStatus::Required
                                                        : engine::sdk::ConsentStatus::NotRequired;
    runtime.InstallLocalSdks(sdk, folder / "analytics.jsonl");
    scenes::RegisterScenes(world, {});
    runtime.Ui().SetWindowSize(window.Width(), window.Height());
    world.LoadSceneNow(scenes::kSandboxScene);
    world.Frame(kStep);  // the service starts
    if (AdsManager* ads = AdsManager::Instance.Get()) {
      // As the main menu's pre-loading does: the shows below find their ads ready.
      ads->RequestNonVideoInterstitialAd();
      ads->RequestRewardedAd();
    }
    for (int i = 0; i < kUntilBannersLoad; ++i) world.Frame(kStep);
    if (AdsManager* ads = AdsManager::Instance.Get();
        ads && shown != OnScreen::Nothing && shown != OnScreen::ConsentForm) {
      ads->ShowBannerAd();
      ads->ShowRectBannerAd();
      if (shown == OnScreen::BannersAndInterstitial) ads->ShowNonVideoInterstitialAd();
      if (shown == OnScreen::BannersAndRewarded) ads->ShowRewardedAd();
    }
    // The same steps in every case, so only what the ads draw differs.
    for (int i = 0; i < 90; ++i) world.Frame(kStep);
    renderSystem = &world.AddSystem(std::make_unique<engine::RenderSystem>(
        world, engine::RenderOutput{renderer.get(), layer.get(), &window}));
  }

  bool Ready() const { return renderer && layer; }
  std::size_t DrawnBanners() { return runtime.LocalSdks().ads->DrawnBanners(); }
  bool FullScreenShown() { return runtime.LocalSdks().ads->ShowingFormat().has_value(); }

  void Draw(std::optional<std::filesystem::path> screenshot = std::nullopt) {
    if (screenshot) renderSystem->RequestScreenshot(*screenshot);
    engine::World& world = runtime.GetWorld();
    runtime.Ui().RunStage(engine::System::Stage::Render, world);
    renderSystem->RunStage(engine::System::Stage::Render, world);
  }
  const engine::RenderStats& Stats() const { return renderSystem->LastStats(); }

 private:
  std::unique_ptr<engine::render::Renderer> renderer;
  std::unique_ptr<engine::render::detail::ImGuiLayer> layer;
  std::unique_ptr<engine::prefs::PreferenceStore> prefs;
  engine::Runtime runtime;  // after the video objects it draws with: it goes first
  engine::RenderSystem* renderSystem = nullptr;
};

// range(0): what is on screen (OnScreen).
void BM_SandboxFrameWithAds(benchmark::State& state) {
  engine::platform::Window* window = TheWindow();
  if (!window) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  const auto shown = static_cast<OnScreen>(state.range(0));
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("ads_draw_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  {
    AdsManager::Instance.Reset();
    FrozenSandbox sandbox(*window, shown, folder);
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
    if (!ShotsFolder().empty())
      sandbox.Draw(ShotsFolder() / (std::string("ads-") + kCaseNames[state.range(0)] + ".png"));
    state.counters["stage_ms"] = stageMs / static_cast<double>(state.iterations());
    state.counters["banners"] = static_cast<double>(sandbox.DrawnBanners());
    state.counters["full_screen"] = sandbox.FullScreenShown() ? 1 : 0;
  }
  std::filesystem::remove_all(folder);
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
  engine::platform::Window* window = TheWindow();
  if (ShotsFolder().empty() || !window) return;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("ads_draw_shots_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  for (const OnScreen shown : {OnScreen::BannersAndRewarded, OnScreen::ConsentForm}) {
    AdsManager::Instance.Reset();
    FrozenSandbox sandbox(*window, shown, folder);
    if (!sandbox.Ready()) break;
    for (int i = 0; i < 3; ++i) sandbox.Draw();
    sandbox.Draw(ShotsFolder() / (std::string(shown == OnScreen::ConsentForm ? "" : "ads-") +
                                  kCaseNames[static_cast<int>(shown)] + ".png"));
  }
  std::filesystem::remove_all(folder);
}

void TakeShotsOption(int& argc, char** argv) {
  constexpr std::string_view kOption = "--shots=";
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with(kOption)) {
      ShotsFolder() = std::filesystem::path(arg.substr(kOption.size()));
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
}

}  // namespace

int main(int argc, char** argv) {
  TakeShotsOption(argc, argv);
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
