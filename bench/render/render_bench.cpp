// Frame cost of the renderer on the software rasteriser: ~2,000 instanced boxes on a ground
// plane at 1280x720, in an offscreen (EGL) context with vsync off. The llvmpipe thread count
// (LP_NUM_THREADS) decides most of the figure, so it is printed with the results.
//
//   env -u DISPLAY SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 build/.../render_bench
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>

#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/render/render.h"

namespace {

using engine::render::DrawItem;
using engine::render::Frame;
using engine::render::MeshId;
using engine::render::Quality;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kSide = 45;  // 45 x 45 = 2,025 boxes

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

// A town-like field: boxes of varied height on a grid, the camera above one edge looking in.
Frame Town() {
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

// CPU time of every thread of the process: the rasteriser's threads do most of the work, and
// on a machine shared with the game's own logic that total is the budget that counts.
double ProcessCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// range(0): the quality; range(1): 1 waits for each frame to finish (latency), 0 lets the
// driver overlap a frame's rasterisation with the next frame's submission (throughput).
void BM_Frame(benchmark::State& state) {
  engine::platform::Window* window = TheWindow();
  if (!window) {
    state.SkipWithError("no OpenGL 3.3 context");
    return;
  }
  auto renderer = engine::render::Renderer::Create(static_cast<Quality>(state.range(0)));
  const bool finishEachFrame = state.range(1) != 0;
  const Frame frame = Town();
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
  const auto frames = static_cast<double>(state.iterations());
  const auto& counters = renderer->LastCounters();
  state.counters["draws"] = counters.drawCalls;
  state.counters["triangles"] = static_cast<double>(counters.triangles);
  state.counters["render_call_ms"] = renderMs / frames;
  state.counters["all_threads_cpu_ms"] = (ProcessCpuMs() - cpuStart) / frames;
  state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Frame)
    ->ArgNames({"quality", "finish"})
    ->ArgsProduct({{static_cast<int>(Quality::Low), static_cast<int>(Quality::Medium),
                    static_cast<int>(Quality::High)},
                   {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const char* threads = std::getenv("LP_NUM_THREADS");
  benchmark::AddCustomContext("LP_NUM_THREADS", threads ? threads : "unset (llvmpipe uses one per CPU)");
  benchmark::AddCustomContext("SDL_VIDEODRIVER", std::getenv("SDL_VIDEODRIVER"));
  benchmark::AddCustomContext("quality", "0 Low, 1 Medium, 2 High");
  engine::log::SetMinimumLevel(engine::log::Level::Warning);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
