// Frame cost of the renderer on the software rasteriser at 1280x720, in an offscreen (EGL) context
// with vsync off. The llvmpipe thread count (LP_NUM_THREADS) decides most of the figure, so it is
// printed with the results.
//
//   env -u DISPLAY SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 build/release/bench/render/render_bench
//       [--shots=FOLDER]   also writes the frame each case drew, FOLDER/city9-<quality>.png and
//                          FOLDER/sandbox-<quality>.png
//       [--benchmark_filter=BusiestLevel]   the level alone
//
// BM_BusiestLevelFrame is the figure to compare between changes: the game's busiest level (City
// level 9, the Dino's, as --scene GamePlay --map city --level 9 starts it) through the game's own
// render stage (scene walk, 3D frame, heads-up display, present), one frame per quality. The scene
// is the same every run: it is built, stepped kLevelSettleFrames fixed steps (the task panel has
// hidden itself, the camera has settled behind the animal, the prey walk their loops), then
// frozen, and every iteration draws that frame again.
// BM_MapEdgeFrame is a level frame looking out over a map's edge (Dino, level 1, the animal put at
// the wall facing out), with the land beyond the wall shown or hidden: what the far scenery costs
// where it fills most of the view. Its shots are FOLDER/edge-<map>-<quality>[-bare].png.
// BM_SandboxFrame is the same for the sandbox, stepped kWarmUpFrames.
// BM_BoxField is the renderer alone on ~2,000 instanced boxes (vertex and batching cost).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "bench/support/frozen_sandbox.h"
#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render.h"
#include "engine/render/render_system.h"
#include "engine/runtime/runtime.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/sandbox/sandbox.h"
#include "scenes/scene_list.h"
#include "state/progress.h"
#include "state/services.h"

namespace {

using engine::render::DrawItem;
using engine::render::Frame;
using engine::render::MeshId;
using engine::render::Quality;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kSide = 45;  // 45 x 45 = 2,025 boxes
constexpr int kWarmUpFrames = 90;
constexpr int kLevelSettleFrames = 13 * 60;  // past the 12 s the task panel stays up
constexpr int kBusiestLevelIndex = 8;        // City level 9 as the player counts
constexpr const char* kQualityNames[] = {"low", "medium", "high"};

// CPU time of every thread of the process: the rasteriser's threads do most of the work, and
// on a machine shared with the game's own logic that total is the budget that counts.
double ProcessCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

void ReportCounters(benchmark::State& state, const engine::render::Counters& counters, double cpuStart) {
  const auto frames = static_cast<double>(state.iterations());
  state.counters["draws"] = counters.drawCalls;
  state.counters["triangles"] = static_cast<double>(counters.triangles);
  state.counters["items"] = counters.instances;
  state.counters["all_threads_cpu_ms"] = (ProcessCpuMs() - cpuStart) / frames;
  state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
}

// ---- a frozen scene through the game's render stage ----

// Draws `scene` frame after frame; `name` names its screenshot.
void MeasureFrozen(benchmark::State& state, bench::FrozenSandbox& scene, const char* name,
                   const char* qualityName = nullptr) {
  if (!scene.Ready()) {
    state.SkipWithError("no renderer or widget layer");
    return;
  }
  // The first frames compile shader variants, bake the font atlas and make render targets.
  for (int i = 0; i < 5; ++i) scene.Draw();
  glFinish();
  double drawMs = 0;
  double presentMs = 0;
  const double cpuStart = ProcessCpuMs();
  for (auto _ : state) {
    scene.Draw();
    drawMs += scene.Stats().collectMs + scene.Stats().drawMs;
    presentMs += scene.Stats().presentMs;
  }
  glFinish();
  const auto frames = static_cast<double>(state.iterations());
  if (!bench::ShotsFolder().empty()) {
    const char* quality = qualityName ? qualityName : kQualityNames[state.range(0)];
    scene.Draw(bench::ShotsFolder() / (std::string(name) + "-" + quality + ".png"));
  }
  state.counters["submit_ms"] = drawMs / frames;
  state.counters["present_ms"] = presentMs / frames;
  ReportCounters(state, scene.Stats().counters, cpuStart);
}

void SetQuality(engine::Runtime& runtime, Quality quality) {
  runtime.Quality().SetLevel(static_cast<int>(quality));
}

// range(0): the quality.
void BM_BusiestLevelFrame(benchmark::State& state) {
  engine::platform::Window* window = bench::HiddenWindow();
  if (!window) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  const auto quality = static_cast<Quality>(state.range(0));
  state::BeginRun();
  bench::FrozenSandbox level(
      *window, quality,
      [quality](engine::Runtime& runtime) {
        SetQuality(runtime, quality);
        auto& prefs = *state::StoreOf(runtime.GetWorld());
        prefs.SetInt(state::keys::kTutorial, 1);
        scenes::SelectLevel(prefs, state::AnimalKind::Dino, state::Map::City, kBusiestLevelIndex);
      },
      [](engine::World& world) {
        for (int i = 0; i < kLevelSettleFrames; ++i) world.Frame(bench::kStep);
      },
      scenes::kGamePlayScene);
  MeasureFrozen(state, level, "city9");
}
BENCHMARK(BM_BusiestLevelFrame)
    ->ArgName("quality")
    ->DenseRange(static_cast<int>(Quality::Low), static_cast<int>(Quality::High))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// Where the animal stands to look out over each map's edge, and which way it faces.
struct EdgeView {
  state::Map map;
  const char* name;
  glm::vec3 at;
  float yawDegrees;
};
constexpr EdgeView kEdgeViews[] = {{state::Map::City, "city", {30, 0, 108}, 25},
                                   {state::Map::Village, "village", {-40, 0, 96}, -30}};

// range(0): the map (0 City, 1 Village); range(1): 1 shows the land beyond the edge, 0 hides it.
void BM_MapEdgeFrame(benchmark::State& state) {
  engine::platform::Window* window = bench::HiddenWindow();
  if (!window) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  const EdgeView& view = kEdgeViews[state.range(0)];
  const bool beyond = state.range(1) == 1;
  state::BeginRun();
  bench::FrozenSandbox level(
      *window, Quality::Medium,
      [&view](engine::Runtime& runtime) {
        SetQuality(runtime, Quality::Medium);
        auto& prefs = *state::StoreOf(runtime.GetWorld());
        prefs.SetInt(state::keys::kTutorial, 1);
        scenes::SelectLevel(prefs, state::AnimalKind::Dino, view.map, 0);
      },
      [&view, beyond](engine::World& world) {
        for (int i = 0; i < 60; ++i) world.Frame(bench::kStep);
        if (engine::Object* animal = world.FindWithTag("Animal")) {
          animal->SetPosition(view.at);
          animal->SetRotation(glm::angleAxis(glm::radians(view.yawDegrees), glm::vec3(0, 1, 0)));
        }
        for (const char* map : {"City/Beyond", "Village/Beyond"})
          if (engine::Object* far = world.Find(map)) far->SetActive(beyond);
        for (int i = 0; i < kLevelSettleFrames; ++i) world.Frame(bench::kStep);
      },
      scenes::kGamePlayScene);
  MeasureFrozen(state, level, (std::string("edge-") + view.name + (beyond ? "" : "-bare")).c_str(), "medium");
}
BENCHMARK(BM_MapEdgeFrame)
    ->ArgNames({"map", "beyond"})
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// range(0): the quality.
void BM_SandboxFrame(benchmark::State& state) {
  engine::platform::Window* window = bench::HiddenWindow();
  if (!window) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  const auto quality = static_cast<Quality>(state.range(0));
  bench::FrozenSandbox sandbox(
      *window, quality, [quality](engine::Runtime& runtime) { SetQuality(runtime, quality); },
      [](engine::World& world) {
        for (int i = 0; i < kWarmUpFrames; ++i) world.Frame(bench::kStep);
      });
  MeasureFrozen(state, sandbox, "sandbox");
}
BENCHMARK(BM_SandboxFrame)
    ->ArgName("quality")
    ->DenseRange(static_cast<int>(Quality::Low), static_cast<int>(Quality::High))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

// ---- the renderer alone on a field of boxes ----

// A town-like field: boxes of varied height on a grid, the camera above one edge looking in.
Frame BoxField() {
  Frame frame;
  frame.items.push_back(
      {glm::scale(glm::mat4(1), {400, 1, 400}), {0.45f, 0.62f, 0.34f, 1}, MeshId::Plane, false});
  std::uint32_t seed = 7;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  for (int x = 0; x < kSide; ++x) {
    for (int z = 0; z < kSide; ++z) {
      const float height = 1 + 6 * next();
      const glm::vec3 at{(x - kSide / 2) * 4.0f, height * 0.5f, (z - kSide / 2) * 4.0f};
      glm::mat4 model = glm::translate(glm::mat4(1), at);
      model = glm::rotate(model, next() * 3.0f, glm::vec3(0, 1, 0));
      model = glm::scale(model, {2.0f, height, 2.0f});
      frame.items.push_back({model, {0.5f + 0.5f * next(), 0.6f, 0.7f, 1}, MeshId::Box, true});
    }
  }
  frame.camera = engine::render::LookAt({0, 30, -110}, {0, 0, -30}, 60);
  return frame;
}

// range(0): the quality; range(1): 1 waits for each frame to finish (latency), 0 lets the
// driver overlap a frame's rasterisation with the next frame's submission (throughput).
void BM_BoxField(benchmark::State& state) {
  engine::platform::Window* window = bench::HiddenWindow();
  if (!window) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  auto renderer = engine::render::Renderer::Create(static_cast<Quality>(state.range(0)));
  const bool finishEachFrame = state.range(1) != 0;
  const Frame frame = BoxField();
  // The first frames compile shader variants and make render targets.
  for (int i = 0; i < 3; ++i) renderer->Render(frame, kWidth, kHeight), window->SwapBuffers();
  glFinish();
  double renderMs = 0;
  const double cpuStart = ProcessCpuMs();
  for (auto _ : state) {
    renderer->Render(frame, kWidth, kHeight);
    window->SwapBuffers();
    if (finishEachFrame) glFinish();
    renderMs += renderer->LastCounters().cpuMs;
  }
  glFinish();
  state.counters["render_call_ms"] = renderMs / static_cast<double>(state.iterations());
  ReportCounters(state, renderer->LastCounters(), cpuStart);
}
BENCHMARK(BM_BoxField)
    ->ArgNames({"quality", "finish"})
    ->ArgsProduct({{static_cast<int>(Quality::Low), static_cast<int>(Quality::Medium),
                    static_cast<int>(Quality::High)},
                   {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  bench::TakeShotsOption(argc, argv);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const char* threads = std::getenv("LP_NUM_THREADS");
  benchmark::AddCustomContext("LP_NUM_THREADS", threads ? threads : "unset (llvmpipe uses one per CPU)");
  benchmark::AddCustomContext("SDL_VIDEODRIVER", std::getenv("SDL_VIDEODRIVER"));
  benchmark::AddCustomContext("quality", "0 Low, 1 Medium, 2 High");
  benchmark::AddCustomContext("frame", "1280x720, vsync off");
  engine::log::SetMinimumLevel(engine::log::Level::Warning);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
