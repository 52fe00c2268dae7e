// render-demo: draws the demo town, optionally writes a screenshot after N frames and quits.
//
//   render-demo [--frames N] [--screenshot FILE] [--quality low|medium|high] [--width W] [--height H]
//               [--buildings N] [--yaw RADIANS] [--pitch RADIANS] [--hidden] [--no-ui] [--vsync]
// Keys: arrows / WASD orbit, F3 next quality, F11 fullscreen, F12 screenshot, Escape quits.

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "demo_scene.h"
#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/render/debug_overlay.h"
#include "engine/render/render.h"
#include "engine/render/widget_layer.h"

namespace {

using engine::platform::Key;
using engine::render::Quality;

// Parse fills one of these. An option missing from the command line keeps its initializer, and one
// given twice keeps its later value.
struct Options {
  int frames = 0;  // 0: run until quit
  std::string screenshot;
  Quality quality = Quality::Medium;
  int width = 1280;
  int height = 720;
  int buildings = 200;
  bool hidden = false;
  bool ui = true;
  bool vsync = false;
  float yaw = 0;  // radians; 0 looks along +Z
  float pitch = 0.45f;
};

// Shared by the option parser and the name shown in the stats, so a quality added here is accepted
// and printed alike.
constexpr std::pair<std::string_view, Quality> kQualities[] = {
    {"low", Quality::Low}, {"medium", Quality::Medium}, {"high", Quality::High}};

// Returning data() as a C string works because each name views a whole, zero-terminated literal; a
// view of part of a string would print too much.
const char* QualityName(Quality quality) {
  for (const auto& [name, q] : kQualities) {
    if (q == quality) return name.data();
  }
  return "?";
}

// The whole text must be a number: "12" passes, while "12px" stops early and fails the end check.
// "-5" parses but is refused by the sign check, after `out` has already been written, so callers
// must drop `out` on false.
bool ParseInt(std::string_view text, int& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size() && out >= 0;
}

// Same whole-text rule as ParseInt, but negative values pass, since yaw and pitch may go either
// way.
bool ParseFloat(std::string_view text, float& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

// Returns nothing at the first bad argument, so partly filled options never reach main.
std::optional<Options> Parse(int argc, char** argv) {
  Options options;
  std::vector<std::string_view> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // Options without a value are matched before this is tested, so "--hidden" may come last,
    // while a trailing "--width" is an error.
    const bool hasValue = i + 1 < args.size();
    const std::string_view value = hasValue ? args[i + 1] : std::string_view();
    bool ok = true;
    if (arg == "--hidden") {
      options.hidden = true;
    } else if (arg == "--no-ui") {
      options.ui = false;
    } else if (arg == "--vsync") {
      options.vsync = true;
    } else if (!hasValue) {
      ok = false;
    } else if (arg == "--frames") {
      // The comma runs after the assignment: `ok` gets the parse result, then `i` steps over the
      // value so the loop does not read it as an option.
      ok = ParseInt(value, options.frames), ++i;
    } else if (arg == "--width") {
      ok = ParseInt(value, options.width) && options.width > 0, ++i;
    } else if (arg == "--height") {
      ok = ParseInt(value, options.height) && options.height > 0, ++i;
    } else if (arg == "--buildings") {
      ok = ParseInt(value, options.buildings), ++i;
    } else if (arg == "--yaw") {
      ok = ParseFloat(value, options.yaw), ++i;
    } else if (arg == "--pitch") {
      ok = ParseFloat(value, options.pitch), ++i;
    } else if (arg == "--screenshot") {
      options.screenshot = value, ++i;
    } else if (arg == "--quality") {
      // Starts as a failure and turns true only when a table name matches, so an unknown quality
      // is refused.
      ok = false, ++i;
      for (const auto& [name, quality] : kQualities) {
        if (value == name) options.quality = quality, ok = true;
      }
    } else {
      ok = false;
    }
    if (!ok) {
      // `arg` was taken before `i` moved, so the message names the option even when its value was
      // the problem.
      std::fprintf(stderr, "render-demo: bad argument '%s'\n", std::string(arg).c_str());
      return std::nullopt;
    }
  }
  return options;
}

// Key events only set the directions; Advance turns them into movement once per frame, so speed
// does not depend on the key repeat rate.
struct Orbit {
  float yaw = 0;
  float pitch = 0.45f;
  float distance = 42;
  int turn = 0;  // -1, 0, +1 while a key is held
  int tilt = 0;

  void OnKey(Key key, bool down) {
    const int step = down ? 1 : 0;
    if (key == Key::Left || key == Key::A) turn = -step;
    if (key == Key::Right || key == Key::D) turn = step;
    if (key == Key::Up || key == Key::W) tilt = step;
    if (key == Key::Down || key == Key::S) tilt = -step;
  }
  void Advance(float seconds) {
    // Scaled by elapsed time: a 20 ms frame with turn = 1 adds 0.02 * 1.2 = 0.024 radians.
    yaw += static_cast<float>(turn) * seconds * 1.2f;
    // The clamp also applies with no key held, so a start pitch of 2 from the command line becomes
    // 1.4 before the first frame is drawn. The upper limit stays short of straight down (about
    // 1.57).
    pitch = std::clamp(pitch + static_cast<float>(tilt) * seconds * 0.8f, -0.3f, 1.4f);
  }
};

void DrawStats(const engine::render::Counters& counters, Quality quality, double frameMs) {
  using engine::render::DebugLine;
  const std::array<std::string, 3> lines{
      DebugLine("%s  %.1f ms/frame", QualityName(quality), frameMs),
      DebugLine("%d draws  %lld tris  %d items", counters.drawCalls,
                static_cast<long long>(counters.triangles), counters.instances),
      DebugLine("render cpu %.2f ms  gpu %.2f ms", counters.cpuMs, counters.gpuMs)};
  engine::render::DebugPanel("stats", {.left = 10, .top = 10, .backgroundAlpha = 0.94f}, lines);
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = Parse(argc, argv);
  // Exit code 2 means bad arguments; 1 means the window or renderer could not be made.
  if (!options) return 2;
  engine::platform::WindowOptions windowOptions;
  windowOptions.title = "render-demo";
  windowOptions.width = options->width;
  windowOptions.height = options->height;
  windowOptions.hidden = options->hidden;
  windowOptions.vsync = options->vsync;
  auto window = engine::platform::Window::Open(windowOptions);
  if (!window) return 1;
  auto renderer = engine::render::Renderer::Create(options->quality);
  if (!renderer) return 1;
  engine::render::WidgetLayer ui;
  // With --no-ui the layer stays empty, and the loop then skips the overlay.
  if (options->ui) ui = engine::render::OpenWidgetLayer(*window);

  engine::render::Frame frame;
  demo::BuildTown(frame, options->buildings);
  frame.camera.nearPlane = 0.3f;
  Orbit orbit;
  orbit.yaw = options->yaw;
  orbit.pitch = options->pitch;
  std::vector<engine::platform::Event> events;
  bool running = true;
  bool screenshotNow = false;
  double totalMs = 0;
  double frameMs = 0;
  int frameCount = 0;
  auto last = std::chrono::steady_clock::now();
  while (running) {
    events.clear();
    window->PollEvents(events);
    for (const auto& event : events) {
      if (std::holds_alternative<engine::platform::QuitEvent>(event)) running = false;
      if (const auto* key = std::get_if<engine::platform::KeyEvent>(&event)) {
        // Must come before the filter below, because the orbit needs releases to stop turning.
        orbit.OnKey(key->key, key->down);
        // The remaining keys act once per press; without the repeat check, holding F11 would keep
        // toggling fullscreen.
        if (!key->down || key->repeat) continue;
        if (key->key == Key::Escape) running = false;
        if (key->key == Key::F11) window->ToggleFullscreen();
        if (key->key == Key::F12) screenshotNow = true;
        if (key->key == Key::F3) {
          // Steps through the values 0, 1, 2 and wraps back to 0.
          renderer->SetQuality(static_cast<Quality>((static_cast<int>(renderer->CurrentQuality()) + 1) % 3));
        }
      }
    }
    // Uses the previous frame's duration, which is 0 on the first pass, so the first picture shows
    // the requested yaw.
    orbit.Advance(static_cast<float>(frameMs / 1000.0));
    // OrbitCamera replaces the whole camera, so the near plane set before the loop is carried
    // across.
    const float near = frame.camera.nearPlane;
    frame.camera = demo::OrbitCamera(orbit.yaw, orbit.pitch, orbit.distance);
    frame.camera.nearPlane = near;

    renderer->Render(frame, window->Width(), window->Height());
    if (ui) {
      engine::render::DrawOverlayFrame(
          *ui, *renderer, [&] { DrawStats(renderer->LastCounters(), renderer->CurrentQuality(), frameMs); });
    }
    ++frameCount;
    const bool lastFrame = options->frames > 0 && frameCount >= options->frames;
    // Taken after the overlay and before the swap, since the back buffer's contents are not
    // guaranteed once swapped.
    if ((lastFrame && !options->screenshot.empty()) || screenshotNow) {
      const std::string file = options->screenshot.empty() ? "render-demo.png" : options->screenshot;
      if (window->SaveScreenshot(file)) engine::log::Info("DEMO", "wrote ", file);
      screenshotNow = false;
    }
    window->SwapBuffers();

    const auto now = std::chrono::steady_clock::now();
    frameMs = std::chrono::duration<double, std::milli>(now - last).count();
    last = now;
    // Frame times of 900, 16 and 18 ms total 34, which the summary divides by 3 - 1 to give 17 ms.
    if (frameCount > 1) totalMs += frameMs;  // the first frame compiles shaders in the driver
    if (lastFrame) running = false;
  }
  // A single frame leaves nothing to average and would divide by zero.
  if (frameCount > 1) {
    const auto& c = renderer->LastCounters();
    engine::log::Info("DEMO", frameCount, " frames at ", QualityName(renderer->CurrentQuality()), ", ",
                      totalMs / (frameCount - 1), " ms per frame; last: ", c.drawCalls, " draws, ",
                      c.triangles, " triangles, render cpu ", c.cpuMs, " ms, gpu ", c.gpuMs, " ms");
  }
  // Releases the layer while the renderer and window still exist.
  ui.reset();
  return 0;
}
