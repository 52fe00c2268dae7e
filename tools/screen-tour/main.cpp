// screen-tour: every screen of the menus and the result, reached by tapping the real buttons, drawn
// by the game's renderer in a window of the given size; one PNG per screen and a line per screen
// with its frame time, to judge the layout at a window size and see what each screen costs.
//
//   screen-tour [--out DIR] [--size WIDTH HEIGHT] [--frames N] [--threads N] [--text-scale 100|125|150]
//   [--fps]
//
// Full-screen ads are left unfilled so they cover nothing; banners show as the game shows them.
// Frame times are wall-clock milliseconds per frame over N frames (default 120) of the settled
// screen, drawing included, with the slowest single frame; the scene builds are timed too.
// --threads sets the software rasteriser's thread count (LP_NUM_THREADS, default 2 when unset).
// --fps writes no pictures and ends with a verdict: exit 3 when a menu screen is below 60 fps.
// A frame that draws pictures for the widgets (the animal cards' portraits) says how many and
// what they cost.
#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render.h"
#include "engine/render/render_system.h"
#include "engine/render/widget_layer.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/scene_list.h"
#include "scenes/screens/screens.h"
#include "state/progress.h"
#include "state/services.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace platform = engine::platform;

struct Options {
  std::filesystem::path out = ".";
  int width = 1280;
  int height = 720;
  int frames = 120;
  int threads = 0;  // 0: LP_NUM_THREADS as set, else 2
  int textScale = 100;
  bool fpsOnly = false;
};

constexpr double kGoalFps = 60;

bool ParseInt(std::string_view text, int& out, int low, int high) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size() && out >= low && out <= high;
}

bool Parse(int argc, char** argv, Options& options) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::size_t left = args.size() - i - 1;
    bool ok = false;
    if (args[i] == "--out" && left >= 1) {
      options.out = std::string(args[++i]);
      ok = true;
    } else if (args[i] == "--size" && left >= 2) {
      ok =
          ParseInt(args[i + 1], options.width, 320, 4096) && ParseInt(args[i + 2], options.height, 240, 4096);
      i += 2;
    } else if (args[i] == "--frames" && left >= 1) {
      ok = ParseInt(args[++i], options.frames, 1, 100000);
    } else if (args[i] == "--threads" && left >= 1) {
      ok = ParseInt(args[++i], options.threads, 1, 64);
    } else if (args[i] == "--text-scale" && left >= 1) {
      ok = ParseInt(args[++i], options.textScale, 100, 150) && options.textScale % 25 == 0;
    } else if (args[i] == "--fps") {
      ok = options.fpsOnly = true;
    }
    if (!ok) {
      std::fprintf(stderr, "screen-tour: bad argument '%s'\n", std::string(args[i]).c_str());
      return false;
    }
  }
  return true;
}

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

class Tour {
 public:
  Tour(engine::Runtime& game, engine::RenderSystem& renderer, const Options& settings)
      : runtime(game), world(game.GetWorld()), render(renderer), options(settings) {}

  void Frames(int count, float step = 1.0f / 60.0f) {
    for (int i = 0; i < count; ++i) {
      world.Frame(step);
      const engine::RenderStats& stats = render.LastStats();
      if (stats.pictures > 0)
        std::printf("  %d pictures drawn in %.2f ms\n", stats.pictures, stats.picturesMs);
    }
  }
  // Game time passes quickly (few drawn frames), for the waits of the loading screens.
  void Wait(double seconds) { Frames(static_cast<int>(seconds * 10) + 1, 0.1f); }
  bool Press(const std::string& path) {
    engine::Object* object = world.Find(path);
    const auto rect = object ? runtime.Ui().RectOf(world, *object) : std::nullopt;
    if (!rect || !runtime.Ui().ClickAt(world, rect->Center())) {
      engine::log::Error("TOUR", "could not press ", path);
      failed = true;
      return false;
    }
    Frames(1);
    return true;
  }
  // A press and release of a key, as the player's keyboard gives it.
  void Key(engine::Key key) {
    runtime.GetInput().KeyDown(key);
    Frames(1);
    runtime.GetInput().KeyUp(key);
    Frames(1);
  }
  void Show(const std::string& path, bool shown) {
    if (engine::Object* object = world.Find(path)) {
      object->SetActive(shown);
    } else {
      engine::log::Error("TOUR", "no ", path);
      failed = true;
    }
  }
  void Load(const std::string& scene) {
    const Clock::time_point start = Clock::now();
    world.LoadSceneNow(scene);
    std::printf("scene %-10s built in %7.2f ms\n", scene.c_str(), MsSince(start));
    Frames(2);
  }
  // Settles the screen, times it, and writes its picture. `menuScreen` false: not held to the goal.
  void Shoot(const std::string& name, bool menuScreen = true) {
    Frames(10);
    double slowest = 0, drawMs = 0, presentMs = 0;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < options.frames; ++i) {
      const Clock::time_point frameStart = Clock::now();
      Frames(1);
      slowest = std::max(slowest, MsSince(frameStart));
      drawMs += render.LastStats().drawMs;
      presentMs += render.LastStats().presentMs;
    }
    const double perFrame = MsSince(start) / options.frames;
    const double fps = 1000.0 / perFrame;
    // Handing the frame to GL, then the swap, where a software rasteriser does most of its work.
    std::printf(
        "%-22s %7.2f ms per frame (%6.1f fps), slowest frame %6.2f ms; draw %5.2f ms, present %5.2f ms\n",
        name.c_str(), perFrame, fps, slowest, drawMs / options.frames, presentMs / options.frames);
    if (menuScreen) screens.push_back({name, fps});
    if (options.fpsOnly) return;
    bool written = false;
    render.RequestScreenshot(options.out / (name + ".png"), [&](bool ok) { written = ok; });
    Frames(1);
    if (!written) {
      engine::log::Error("TOUR", "no screenshot of ", name);
      failed = true;
    }
  }
  // The verdict on the menu screens' frame rates; false when one is below the goal.
  bool Summarise() const {
    if (screens.empty()) return false;
    const auto slowest = std::min_element(screens.begin(), screens.end(),
                                          [](const Screen& a, const Screen& b) { return a.fps < b.fps; });
    int below = 0;
    for (const Screen& screen : screens) below += screen.fps < kGoalFps ? 1 : 0;
    std::printf("%zu menu screens: slowest %s at %.1f fps; %d below %.0f fps\n", screens.size(),
                slowest->name.c_str(), slowest->fps, below, kGoalFps);
    return below == 0;
  }
  bool failed = false;

 private:
  struct Screen {
    std::string name;
    double fps;
  };
  std::vector<Screen> screens;
  engine::Runtime& runtime;
  engine::World& world;
  engine::RenderSystem& render;
  const Options& options;
};

void Run(Tour& tour, engine::prefs::PreferenceStore& prefs) {
  tour.Load(scenes::kSplashScene);
  tour.Shoot("splash-loading");
  tour.Wait(3.1);
  tour.Shoot("splash-privacy");
  tour.Press("Splash/PolicyPanel/Continue");
  tour.Wait(3.1);
  tour.Shoot("menu-tutorial");
  tour.Press("MainMenu/Tutorial/Body/GotIt");
  tour.Shoot("menu-main");
  const std::pair<const char*, const char*> dialogs[] = {
      {"DailyReward", "menu-daily-reward"}, {"Store", "menu-coin-store"}, {"Settings", "menu-settings"}};
  for (const auto& [button, shot] : dialogs) {
    tour.Press(std::string("MainMenu/MainMenu/") + button);
    tour.Shoot(shot);
    tour.Press(std::string("MainMenu/") + button + (button == std::string("Store") ? "Panel" : "") +
               "/Body/Close");
  }
  // The settings' second page, then walked by the keyboard: the ring shows the focused control.
  tour.Press("MainMenu/MainMenu/Settings");
  tour.Press("MainMenu/Settings/Body/Controls");
  tour.Shoot("menu-settings-controls");
  for (const engine::Key key : {engine::Key::Down, engine::Key::Down, engine::Key::Down, engine::Key::Right})
    tour.Key(key);
  tour.Shoot("menu-settings-focus");
  tour.Press("MainMenu/Controls/Body/Close");
  tour.Press("MainMenu/MainMenu/Exit");
  tour.Shoot("menu-loading");
  tour.Wait(3.1);
  tour.Shoot("menu-exit");
  tour.Press("MainMenu/ExitPanel/Body/No");
  tour.Press("MainMenu/MainMenu/Play");
  tour.Wait(3.1);
  tour.Shoot("menu-animals");
  // Each kind's screen with its turntable, a locked variant, and its level selection; the last
  // (the Tiger) stays chosen for the result screens.
  for (const char* kind : {"Dino", "Bear", "Gorilla", "Tiger"}) {
    tour.Press(std::string("MainMenu/AnimalSelection/") + kind);
    std::string name(kind);
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string selection = std::string("MainMenu/AnimalPack/") + kind + "Pack/Selection/";
    tour.Shoot("select-" + name);
    tour.Press(selection + "Next");
    tour.Shoot("select-" + name + "-locked");
    tour.Press(selection + "Previous");
    tour.Press(selection + "Bar/Select");
    tour.Wait(3.1);
    tour.Shoot("levels-" + name);
    if (std::string(kind) != "Tiger") tour.Press(std::string("MainMenu/") + kind + "Levels/Back");
  }

  scenes::SelectLevel(prefs, state::AnimalKind::Tiger, state::Map::City, 0);
  state::CrossScene::gameOver = 1;
  state::CrossScene::currentScore = 120;
  state::CrossScene::propsScore = 80;
  tour.Load(scenes::kGameOverScene);
  tour.Shoot("result-complete");
  state::CrossScene::gameOver = 2;
  tour.Load(scenes::kGameOverScene);
  tour.Shoot("result-fail");
  // Back into the menu as after a level (its tutorial done), and on to a level, for the build
  // times and the run's peak memory.
  prefs.SetInt(state::keys::kTutorial, 1);
  tour.Load(scenes::kMainMenuScene);
  tour.Shoot("menu-main-again");
  tour.Load(scenes::kGamePlayScene);
  tour.Shoot("level-city-1", false);
  // The completion wait, then its loading overlay, as the level controller shows them.
  tour.Show("HUD/TaskPanel", false);
  tour.Show("HUD/LevelCompleted", true);
  tour.Shoot("level-complete-wait", false);
  tour.Show("LoadingOverlay/Loading", true);
  tour.Shoot("level-complete-loading", false);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) return 2;
  // Read by the GL driver when the context is made.
  if (options.threads > 0) {
    setenv("LP_NUM_THREADS", std::to_string(options.threads).c_str(), 1);
  } else {
    setenv("LP_NUM_THREADS", "2", 0);
  }
  std::printf("%dx%d, LP_NUM_THREADS=%s, %d frames a screen\n", options.width, options.height,
              std::getenv("LP_NUM_THREADS"), options.frames);
  std::filesystem::create_directories(options.out);
  platform::WindowOptions windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  windowOptions.vsync = false;
  auto window = platform::Window::Open(windowOptions);
  auto renderer = window ? engine::render::Renderer::Create() : nullptr;
  auto layer = renderer ? engine::render::OpenWidgetLayer(*window) : nullptr;
  if (!layer) {
    std::fprintf(stderr, "screen-tour: no window, renderer or widget layer here\n");
    return 1;
  }
  const auto prefs = engine::prefs::MakeMemoryStore();
  engine::GameServices game{*prefs};
  engine::Runtime runtime;
  engine::World& world = runtime.GetWorld();
  world.GetServices().game = &game;
  runtime.Settings().Set(engine::kTextScale, options.textScale);  // this run only: no file is opened
  engine::sdk::LocalSdkSettings sdk;
  sdk.ads.fillRate.fill(0);
  sdk.ads.fillRate[static_cast<std::size_t>(engine::sdk::AdFormat::Banner)] = 1;
  sdk.consent.interactive = false;
  runtime.InstallLocalSdks(sdk, options.out / "tour-analytics.jsonl");
  auto& render = world.AddSystem(std::make_unique<engine::RenderSystem>(
      world, engine::RenderOutput{renderer.get(), layer.get(), window.get()}));
  runtime.Ui().SetWindowSize(window->Width(), window->Height());
  scenes::RegisterScenes(world, {});
  Tour tour(runtime, render, options);
  Run(tour, *prefs);
  std::filesystem::remove(options.out / "tour-analytics.jsonl");
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak resident memory %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
  const bool fastEnough = tour.Summarise();
  if (tour.failed) return 1;
  return options.fpsOnly && !fastEnough ? 3 : 0;
}
