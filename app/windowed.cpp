// The windowed front end. Sections: start-up, the frame meter, the loop.
#include "app/windowed.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "app/driven_run.h"
#include "app/game.h"
#include "app/windowed_events.h"
#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/render/debug_overlay.h"
#include "engine/render/render.h"
#include "engine/render/render_system.h"
#include "engine/render/widget_layer.h"
#include "engine/runtime/runtime.h"
#include "scenes/kit/notice_panel.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;

#if defined(__EMSCRIPTEN__)
constexpr bool kBrowserPaces = true;
#else
constexpr bool kBrowserPaces = false;
#endif
namespace platform = engine::platform;
namespace render = engine::render;

// Taken while the program's statics are set up, just before main: the start of the process as
// far as this program can tell.
const Clock::time_point kProcessStart = Clock::now();

double MsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// ---- start-up ----

struct Video {
  std::unique_ptr<platform::Window> window;
  std::unique_ptr<render::Renderer> renderer;
  render::WidgetLayer layer;  // may be missing: no widgets then
};

std::optional<Video> OpenVideo(const Options& options) {
  platform::WindowOptions windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  windowOptions.fullscreen = options.fullscreen;
  windowOptions.vsync = options.vsync;
  Video video;
  video.window = platform::Window::Open(windowOptions);
  if (!video.window) {
    engine::log::Error("APP",
                       "no window can be opened here; try --headless (no display, or no OpenGL 3.3 "
                       "driver; SDL_VIDEODRIVER=offscreen draws without a display)");
    return std::nullopt;
  }
  video.renderer = render::Renderer::Create();
  if (!video.renderer) {
    engine::log::Error("APP",
                       "the OpenGL driver cannot run the renderer; --headless runs the game without it");
    return std::nullopt;
  }
  video.layer = render::OpenWidgetLayer(*video.window);
  if (!video.layer) engine::log::Warning("APP", "no widget layer: the game is drawn without its widgets");
  return video;
}

std::string UtcStamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  std::ostringstream text;
  text << std::put_time(&utc, "%Y%m%dT%H%M%S") << '.' << std::setw(3) << std::setfill('0') << millis << 'Z';
  return text.str();
}

// ---- the frame meter ----

// Smoothed figures for the overlay, and sums past the warm-up for the closing log line.
class FrameMeter {
 public:
  void Add(double frameMs, double simulationMs, const engine::RenderStats& render) {
    const Figures now{frameMs, simulationMs, render.collectMs + render.drawMs, render.presentMs};
    constexpr double kSmoothing = 0.1;
    smooth = frames == 0 ? now : Mix(smooth, now, kSmoothing);
    if (++frames > kWarmUpFrames) total = Sum(total, now);
    counters = render.counters;
  }

  void DrawOverlay() const {
    // At the left edge below the energy bar, the one place the HUD leaves free: its corners hold the
    // energy bar, the counters, the score and buttons, the joystick and the attack button. The HUD
    // scales with the window's height, and so does this place.
    constexpr float kBelowTheEnergyBar = 0.11f;
    const std::array<std::string, 3> lines{
        render::DebugLine("%.0f fps   frame %.2f ms", smooth.frame > 0 ? 1000.0 / smooth.frame : 0.0,
                          smooth.frame),
        render::DebugLine("simulation %.2f ms   render %.2f ms + present %.2f ms", smooth.simulation,
                          smooth.render, smooth.present),
        render::DebugLine("%d draw calls   %lld triangles   %d items", counters.drawCalls,
                          static_cast<long long>(counters.triangles), counters.instances)};
    render::DebugPanel("frame counters", {.topOfHeight = kBelowTheEnergyBar}, lines);
  }

  void LogSummary() const {
    const long counted = frames - kWarmUpFrames;
    if (counted <= 0) return;
    const auto mean = [&](double sum) { return sum / static_cast<double>(counted); };
    engine::log::Info("APP", counted, " frames after the first ", kWarmUpFrames, ": ",
                      1000.0 / mean(total.frame), " fps; per frame ", mean(total.frame), " ms = simulation ",
                      mean(total.simulation), " ms + render ", mean(total.render), " ms + present ",
                      mean(total.present), " ms (+ events and waiting)");
  }

 private:
  static constexpr long kWarmUpFrames = 10;  // shader variants and atlases are made in these
  struct Figures {
    double frame = 0, simulation = 0, render = 0, present = 0;
  };
  static Figures Mix(const Figures& a, const Figures& b, double t) {
    return {a.frame + (b.frame - a.frame) * t, a.simulation + (b.simulation - a.simulation) * t,
            a.render + (b.render - a.render) * t, a.present + (b.present - a.present) * t};
  }
  static Figures Sum(const Figures& a, const Figures& b) {
    return {a.frame + b.frame, a.simulation + b.simulation, a.render + b.render, a.present + b.present};
  }

  Figures smooth, total;
  long frames = 0;
  render::Counters counters;
};

// ---- the loop ----

// Sleeps out the rest of each frame's share of a second, so a driver that ignores vsync does not
// run the machine flat out. A late frame does not make the next ones hurry to catch up.
class FrameCap {
 public:
  explicit FrameCap(int fps)
      : period(fps > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps))
                       : Clock::duration::zero()) {}
  void Wait() {
    if (period == Clock::duration::zero()) return;
    const Clock::time_point now = Clock::now();
    next += period;
    if (next < now) {
      next = now;
    } else {
      std::this_thread::sleep_until(next);
    }
  }

 private:
  Clock::duration period;
  Clock::time_point next = Clock::now();
};

int FrameRateCap(const Options& options, const platform::Window& window) {
  constexpr int kDefaultCap = 60;
  const int cap = options.fpsCap.value_or(window.RefreshRate() > 0 ? window.RefreshRate() : kDefaultCap);
  if (cap > 0) {
    engine::log::Info("APP", "at most ", cap, " frames a second (--fps-cap N changes it, 0 for none)");
  }
  return cap;
}

struct StartUp {
  Clock::time_point windowOpen, worldBuilt;
};

void LogStartUp(const StartUp& marks, Clock::time_point firstFrame) {
  engine::log::Info("APP", "first frame presented ", MsBetween(kProcessStart, firstFrame),
                    " ms after start (window, renderer and widget layer ",
                    MsBetween(kProcessStart, marks.windowOpen), " ms; sound, world and scene ",
                    MsBetween(marks.windowOpen, marks.worldBuilt), " ms; the frame ",
                    MsBetween(marks.worldBuilt, firstFrame), " ms)");
}

// One windowed frame after another: the events, the world at the real time elapsed, the picture.
class WindowedLoop {
 public:
  WindowedLoop(const Options& runOptions, const std::filesystem::path& folder, platform::Window& gameWindow,
               engine::Runtime& gameRuntime, engine::RenderSystem& system, const StartUp& startMarks)
      : options(runOptions),
        dataFolder(folder),
        window(gameWindow),
        runtime(gameRuntime),
        renderSystem(system),
        marks(startMarks),
        router(gameRuntime, gameWindow.Width(), gameWindow.Height()),
        lastFrame(runOptions.screenshot ? std::max<std::int64_t>(runOptions.frames, 1) : runOptions.frames),
        cap(FrameRateCap(runOptions, gameWindow)) {
    renderSystem.SetOverlay([this] {
      if (overlayShown) meter.DrawOverlay();
    });
  }

  // False once the run is over: the window closed, the game quit or the last --frames frame ran.
  // The application is then asked to quit, so a script or the bot driving the frames stops too.
  bool Frame() {
    over = over || lastFrame == 0 || !RunFrame();
    if (over) runtime.GetApplication().Quit();
    return !over;
  }

  // The closing log line; false when the --screenshot was asked for and not written.
  bool Finish() const {
    meter.LogSummary();
    if (options.screenshot && !screenshotWritten) {
      engine::log::Error("APP", "the screenshot ", options.screenshot->string(), " was not written");
      return false;
    }
    return true;
  }

 private:
  bool RunFrame() {
    ++frame;
    events.clear();
    window.PollEvents(events);
    LoopRequests requests;
    for (const platform::Event& event : events) router.Route(event, requests);
    if (requests.quit) return false;
    if (requests.toggleOverlay) overlayShown = !overlayShown;
    if (requests.toggleFullscreen) window.ToggleFullscreen();
    if (requests.screenshot)
      renderSystem.RequestScreenshot(dataFolder / ("screenshot-" + UtcStamp() + ".png"));
    if (options.screenshot && frame == lastFrame) {
      renderSystem.RequestScreenshot(*options.screenshot,
                                     [this](bool written) { screenshotWritten = written; });
    }

    const Clock::time_point started = Clock::now();
    const float frameTime =
        std::min(static_cast<float>(MsBetween(previous, started) / 1000.0), kMaxFrameTime);
    previous = started;
    runtime.GetWorld().Frame(frameTime);
    const engine::RenderStats& stats = renderSystem.LastStats();
    meter.Add(frameTime * 1000.0, MsBetween(started, Clock::now()) - stats.StageMs(), stats);
    if (frame == 1) LogStartUp(marks, Clock::now());

    if (runtime.GetApplication().QuitRequested()) return false;
    // Nobody sees a minimised window: draw it now and then only.
    // (A browser stops the frames of a hidden page itself.)
    if (router.Minimised() && !kBrowserPaces) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    cap.Wait();
    return lastFrame < 0 || frame < lastFrame;
  }

  const Options& options;
  const std::filesystem::path& dataFolder;
  platform::Window& window;
  engine::Runtime& runtime;
  engine::RenderSystem& renderSystem;
  StartUp marks;
  EventRouter router;
  FrameMeter meter;
  bool overlayShown = false;
  const std::int64_t lastFrame;  // -1: no last frame
  std::int64_t frame = 0;
  bool screenshotWritten = false;
  bool over = false;
  std::vector<platform::Event> events;
  FrameCap cap;
  Clock::time_point previous = Clock::now();
};

}  // namespace

// Members in the order they are made; the world (and its RenderSystem) goes before the video
// objects it draws with.
struct WindowedGame::Parts {
  explicit Parts(const Options& options) : driven(options) {}
  DrivenRun driven;
  std::optional<Video> video;
  std::optional<engine::GameServices> game;
  std::optional<replay::BackgroundSaver> saver;  // outlives the recorder
  std::optional<engine::Runtime> runtime;
  replay::Recorder* recorder = nullptr;  // the runtime's
  std::optional<WindowedLoop> loop;
};

WindowedGame::WindowedGame(std::unique_ptr<Parts> p) : parts(std::move(p)) {}
WindowedGame::~WindowedGame() = default;

std::unique_ptr<WindowedGame> WindowedGame::Start(const Options& options,
                                                  const std::filesystem::path& dataFolder,
                                                  engine::prefs::PreferenceStore& prefs,
                                                  const std::vector<PlayerNotice>& notices, int& exitCode) {
  // SDL would also turn each touch into a mouse press, and the widgets would see every tap twice.
  setenv("SDL_TOUCH_MOUSE_EVENTS", "0", 0);
  StartUp marks;
  exitCode = 1;
  // Refused before the window opens, not after the frames it waits for.
  if (options.screenshot) {
    if (const std::string problem = platform::PngTargetProblem(*options.screenshot); !problem.empty()) {
      engine::log::Error("APP", "cannot write the screenshot ", options.screenshot->string(), ": ", problem);
      return nullptr;
    }
  }
  auto parts = std::make_unique<Parts>(options);
  if (parts->driven.Refused()) {
    exitCode = 2;
    return nullptr;
  }
  std::optional<Video>& video = parts->video;
  video = OpenVideo(options);
  // Without a window, or without the widget layer that draws the notice panel, notices go the other way.
  const bool panelShows = video && video->layer;
  if (!panelShows)
    for (const PlayerNotice& notice : notices) TellWithoutWindow(options, notice);
  if (!video) return nullptr;
  platform::Window& window = *video->window;
  marks.windowOpen = Clock::now();

  engine::GameServices& game = parts->game.emplace(engine::GameServices{prefs});
  parts->saver.emplace(replay::ReplayFolder(dataFolder));
  engine::Runtime& runtime = parts->runtime.emplace(engine::OpenDefaultOutput());
  engine::World& world = runtime.GetWorld();
  parts->recorder = &PrepareWorld(runtime, options, game, dataFolder, *parts->saver);
  auto& renderSystem = world.AddSystem(std::make_unique<engine::RenderSystem>(
      world, engine::RenderOutput{video->renderer.get(), video->layer.get(), &window}));
  runtime.Ui().SetWindowSize(window.Width(), window.Height());
  if (!LoadStartScene(world, options)) {
    exitCode = 2;
    return nullptr;
  }
  if (panelShows)
    for (const PlayerNotice& notice : notices) scenes::kit::ShowNotice(world, notice.title, notice.text);
  marks.worldBuilt = Clock::now();
  parts->loop.emplace(options, dataFolder, window, runtime, renderSystem, marks);
  exitCode = 0;
  return std::unique_ptr<WindowedGame>(new WindowedGame(std::move(parts)));
}

bool WindowedGame::Frame() { return parts->loop->Frame(); }

int WindowedGame::Run(const std::filesystem::path& dataFolder) {
  int code = 0;
  WindowedLoop& loop = *parts->loop;
  if (parts->driven.Drives()) {
    code = parts->driven.Run(*parts->runtime, dataFolder, [&loop] { loop.Frame(); });
  } else {
    while (loop.Frame()) {
    }
  }
  return Finish() ? code : 1;
}

bool WindowedGame::Finish() {
  parts->recorder->Finish();
  return parts->loop->Finish();
}
engine::Runtime& WindowedGame::GetRuntime() { return *parts->runtime; }

int RunWindowed(const Options& options, const std::filesystem::path& dataFolder,
                engine::prefs::PreferenceStore& prefs, const std::vector<PlayerNotice>& notices) {
  int code = 0;
  std::unique_ptr<WindowedGame> game = WindowedGame::Start(options, dataFolder, prefs, notices, code);
  return game ? game->Run(dataFolder) : code;
}

// ---- a replay in the window

namespace {

// The player's controls over a replay; every other key, click and pad stays out of the game.
struct ReplayControls {
  bool paused = false;
  int speed = 1;
  bool stop = false;
  bool toggleFullscreen = false;
  bool screenshot = false;

  void Take(const platform::Event& event) {
    if (std::holds_alternative<platform::QuitEvent>(event)) stop = true;
    const auto* key = std::get_if<platform::KeyEvent>(&event);
    if (!key || !key->down || key->repeat) return;
    switch (key->key) {
      case engine::Key::Space:
        paused = !paused;
        break;
      case engine::Key::Right:
        speed = std::min(speed * 2, 4);
        break;
      case engine::Key::Left:
        speed = std::max(speed / 2, 1);
        break;
      case engine::Key::Escape:
        stop = true;
        break;
      case engine::Key::F11:
        toggleFullscreen = true;
        break;
      case engine::Key::F12:
        screenshot = true;
        break;
      default:
        break;
    }
  }
};

}  // namespace

replay::PlayResult RunWindowedReplay(const Options& options, const replay::Replay& recorded,
                                     const std::filesystem::path& dataFolder) {
  replay::Playback playback(recorded);
  if (std::string why = playback.Refusal(); !why.empty()) return {2, "the replay cannot be played: " + why};
  // The window the level was played in, so its widgets lie where they lay.
  Options sized = options;
  sized.width = recorded.start.windowWidth;
  sized.height = recorded.start.windowHeight;
  std::optional<Video> video = OpenVideo(sized);
  if (!video) return {2, "no window to play it in (--headless plays it without one)"};
  platform::Window& window = *video->window;
  ReplayControls controls;
  replay::PlayResult stopped;
  {
    engine::Runtime runtime(engine::OpenDefaultOutput());
    engine::RenderSystem* renderSystem = nullptr;
    playback.Prepare(runtime, {}, [&] {
      renderSystem = &runtime.GetWorld().AddSystem(std::make_unique<engine::RenderSystem>(
          runtime.GetWorld(), engine::RenderOutput{video->renderer.get(), video->layer.get(), &window}));
      runtime.Ui().SetWindowSize(window.Width(), window.Height());
    });
    // Below the energy bar at the left edge, the HUD's free place (as the frame counters).
    renderSystem->SetOverlay([&] {
      static constexpr const char* kSpeeds[] = {"", "1x", "2x", "", "4x"};
      const std::array<std::string, 3> lines{
          render::DebugLine("REPLAY %s", controls.paused ? "paused" : kSpeeds[controls.speed]),
          render::DebugLine("frame %zu of %zu", playback.FramesPlayed(), playback.FrameCount()),
          render::DebugLine("Space pause, Right/Left speed, Esc stop")};
      render::DebugPanel("replay", {.topOfHeight = 0.11f}, lines);
    });
    std::vector<platform::Event> events;
    Clock::time_point previous = Clock::now();
    double owed = 0;  // seconds of the recording due to be played
    bool going = true;
    while (going && !controls.stop) {
      events.clear();
      window.PollEvents(events);
      for (const platform::Event& event : events) {
        controls.Take(event);
        if (const auto* resize = std::get_if<platform::ResizeEvent>(&event))
          runtime.Ui().SetWindowSize(resize->width, resize->height);
      }
      if (std::exchange(controls.toggleFullscreen, false)) window.ToggleFullscreen();
      if (std::exchange(controls.screenshot, false))
        renderSystem->RequestScreenshot(dataFolder / ("replay-" + UtcStamp() + ".png"));
      const Clock::time_point now = Clock::now();
      const double elapsed = std::min(MsBetween(previous, now) / 1000.0, static_cast<double>(kMaxFrameTime));
      previous = now;
      if (controls.paused) {
        owed = 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        continue;
      }
      owed += elapsed * controls.speed;
      // The frames now due, at most a few: the last of them is drawn.
      int due = 0;
      for (double sum = 0; due < 8 && sum + playback.NextFrameTime() <= owed; ++due)
        sum += playback.NextFrameTime();
      if (due == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        continue;
      }
      for (int i = 0; i < due && going; ++i) {
        owed -= playback.NextFrameTime();
        // --screenshot FILE --frames N: the picture of frame N, then the replay stops there.
        const bool shot = options.screenshot && static_cast<std::int64_t>(playback.FramesPlayed()) + 1 ==
                                                    std::max<std::int64_t>(options.frames, 1);
        if (shot) renderSystem->RequestScreenshot(*options.screenshot);
        renderSystem->SetDrawing(shot || i == due - 1);
        going = playback.Step();
        if (shot) controls.stop = true;
      }
      owed = std::min(owed, 0.25);
    }
    if (controls.stop && going)
      stopped = {0, "stopped at frame " + std::to_string(playback.FramesPlayed()) + " of " +
                        std::to_string(playback.FrameCount()) + "; every check until then held"};
  }
  return controls.stop && stopped.message.size() ? stopped : playback.Result();
}

}  // namespace app
