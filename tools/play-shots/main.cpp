// play-shots: one level played by the level bot in fixed 1/60 s steps, drawn by the game's renderer
// in a hidden window, with a PNG of the first frame of each moment, so pictures of play can be
// taken again exactly and compared before and after a change.
//
//   play-shots --out DIR [--kind K] [--map city|village] [--level N] [--size W H] [--quality Q]
//              [--prefix NAME] [--seconds S] [--text-scale 100|125|150] [--colour-safe]
//              [--captions] [--reduced-motion]
//
// Moments, each shot once, named PREFIX-MOMENT.png (after the task panel has gone):
//   street   the animal running straight on for half a second
//   turn     the bot turning hard for a fifth of a second
//   bite     3 frames after the prey score rises
//   house    6 frames after the house counter drops (a house breaking)
//   guidance a frame with two or more target arrows shown
//   captor   a captor within 30 units closing in for a third of a second
//   result   3 s into the result screen
// Moments read the game (the prey score, the counters, the bot's axes, the captors) and the
// guidance's markers when the build has them; a moment that never comes is reported and not shot.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bot/level_bot.h"
#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render.h"
#include "engine/render/render_system.h"
#include "engine/render/widget_layer.h"
#include "engine/runtime/runtime.h"
#include "engine/settings/settings.h"
#include "gameplay/animal_attack.h"
#include "gameplay/animal_attck_main.h"
#include "gameplay/game_controller.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/scene_list.h"
#include "state/progress.h"
#include "state/services.h"

namespace {

constexpr float kStep = 1.0f / 60;
constexpr int kPanelFrames = 13 * 60;

struct Options {
  std::filesystem::path out = ".";
  std::string kind = "tiger", map = "city", prefix = "play";
  int level = 9, width = 960, height = 540, quality = 1;
  double seconds = 240;
  // Engine settings for this run (--text-scale N, --colour-safe, --captions, --reduced-motion).
  std::vector<std::pair<engine::SettingKey, int>> settings;
};

bool ParseInt(std::string_view text, int& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

bool Parse(int argc, char** argv, Options& o) {
  const std::map<std::string_view, int> qualities = {{"low", 0}, {"medium", 1}, {"high", 2}};
  int number = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool more = i + 1 < argc;
    if (arg == "--out" && more)
      o.out = argv[++i];
    else if (arg == "--kind" && more)
      o.kind = argv[++i];
    else if (arg == "--map" && more)
      o.map = argv[++i];
    else if (arg == "--prefix" && more)
      o.prefix = argv[++i];
    else if (arg == "--level" && more && ParseInt(argv[i + 1], o.level))
      ++i;
    else if (arg == "--seconds" && more)
      o.seconds = std::atof(argv[++i]);
    else if (arg == "--quality" && more && qualities.contains(argv[i + 1]))
      o.quality = qualities.at(argv[++i]);
    else if (arg == "--text-scale" && more && ParseInt(argv[i + 1], number))
      ++i, o.settings.emplace_back(engine::kTextScale, number);
    else if (arg == "--colour-safe")
      o.settings.emplace_back(engine::kColourSafePalette, 1);
    else if (arg == "--captions")
      o.settings.emplace_back(engine::kCaptions, 1);
    else if (arg == "--reduced-motion")
      o.settings.emplace_back(engine::kReducedMotion, 1);
    else if (arg == "--size" && i + 2 < argc && ParseInt(argv[i + 1], o.width) &&
             ParseInt(argv[i + 2], o.height))
      i += 2;
    else
      return false;
  }
  return o.level >= 1 && o.level <= 10 && o.width >= 320 && o.height >= 240;
}

state::AnimalKind KindOf(std::string_view name) {
  for (state::AnimalKind kind : state::kAllKinds) {
    std::string lower(state::Info(kind).name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == name) return kind;
  }
  return state::AnimalKind::Tiger;
}

// What the moments watch, frame to frame.
struct Watch {
  int frame = 0;
  int straight = 0, turning = 0, closing = 0;  // frames in a row
  int lastScore = 0, lastHouses = 0;
  int biteAt = -1, houseAt = -1, resultAt = -1;
  std::map<const engine::Object*, float> captorDistance;
};

int ShownMarkers(engine::World& world) {
  const engine::Object* feel = world.Find("HUD/Feel");
  int shown = 0;
  for (std::size_t i = 0; feel && i < feel->ChildCount(); ++i) {
    const engine::Object* child = feel->Child(i);
    shown += child->Name() == "Marker" && child->ActiveSelf() ? 1 : 0;
  }
  return shown;
}

bool CaptorClosing(engine::World& world, Watch& watch) {
  const engine::Object* animal = world.FindWithTag("Animal");
  bool closing = false;
  for (engine::Behaviour* each : world.ActiveBehaviours()) {
    if (!engine::ComponentAs<AnimalAttck_Main>(each) || !animal) continue;
    const engine::Object& captor = each->GetObject();
    const float d = glm::distance(captor.Position(), animal->Position());
    auto [seen, added] = watch.captorDistance.emplace(&captor, d);
    if (!added && d < 30 && d < seen->second - 0.05f) closing = true;
    seen->second = d;
  }
  return closing;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: play-shots --out DIR [--kind K] [--map city|village] [--level N] "
                 "[--size W H] [--quality low|medium|high] [--prefix NAME] [--seconds S] "
                 "[--text-scale 100|125|150] [--colour-safe] [--captions] [--reduced-motion]\n");
    return 2;
  }
  setenv("LP_NUM_THREADS", "2", 0);
  engine::log::SetCapture([](engine::log::Level, std::string_view, std::string_view) {});
  std::filesystem::create_directories(options.out);
  engine::platform::WindowOptions windowOptions;
  windowOptions.width = options.width;
  windowOptions.height = options.height;
  windowOptions.hidden = true;
  windowOptions.vsync = false;
  auto window = engine::platform::Window::Open(windowOptions);
  if (!window) {
    std::fprintf(stderr, "play-shots: no OpenGL 3.3 window\n");
    return 1;
  }
  const auto quality = static_cast<engine::render::Quality>(options.quality);
  auto renderer = engine::render::Renderer::Create(quality);
  auto layer = engine::render::OpenWidgetLayer(*window);
  auto prefs = engine::prefs::MakeMemoryStore();
  engine::GameServices game{*prefs};
  engine::Runtime runtime;
  engine::World& world = runtime.GetWorld();
  world.GetServices().game = &game;
  runtime.Quality().SetLevel(options.quality);
  for (const auto& [key, value] : options.settings) runtime.Settings().Set(key, value);
  runtime.InstallLocalSdks({}, options.out / "analytics.jsonl");
  scenes::RegisterScenes(world, {});
  runtime.Ui().SetWindowSize(window->Width(), window->Height());
  prefs->SetInt(state::keys::kTutorial, 1);
  const state::Map map = options.map == "village" ? state::Map::Village : state::Map::City;
  scenes::SelectLevel(*prefs, KindOf(options.kind), map, options.level - 1);
  world.LoadSceneNow(scenes::kGamePlayScene);
  auto& render = world.AddSystem(std::make_unique<engine::RenderSystem>(
      world, engine::RenderOutput{renderer.get(), layer.get(), window.get()}));

  std::map<std::string, bool> shot;
  const auto take = [&](const char* moment) {
    if (shot[moment]) return;
    shot[moment] = true;
    const std::filesystem::path file = options.out / (options.prefix + "-" + moment + ".png");
    render.RequestScreenshot(file);
    std::printf("%s at %.2f s\n", file.string().c_str(), world.GetTime().gameTime);
  };
  bot::LevelBot bot;
  engine::Input& input = runtime.GetInput();
  Watch watch;
  const int lastFrame = static_cast<int>(options.seconds * 60);
  for (; watch.frame < lastFrame; ++watch.frame) {
    const GameController* level = GameController::Instance.Get();
    const bool playing = level && GameController::GameOver == 0;
    if (playing)
      bot.Drive(world, input);
    else
      input.ClearOverrides();
    world.Frame(kStep);
    if (world.ActiveSceneName() != scenes::kGamePlayScene) {
      if (watch.resultAt < 0) watch.resultAt = watch.frame;
      if (watch.frame - watch.resultAt == 180) take("result");
      if (watch.frame - watch.resultAt > 190) break;
      continue;
    }
    const bool scored = AnimalAttack::Currentscore > watch.lastScore;
    const bool smashed = level && level->BuildingDeadnumber < watch.lastHouses;
    watch.lastScore = AnimalAttack::Currentscore;
    if (level) watch.lastHouses = level->BuildingDeadnumber;
    if (!playing || watch.frame < kPanelFrames) continue;
    const float h = input.GetAxis("Horizontal"), v = input.GetAxis("Vertical");
    watch.straight = v > 0.9f && std::abs(h) < 0.1f ? watch.straight + 1 : 0;
    watch.turning = std::abs(h) > 0.9f ? watch.turning + 1 : 0;
    if (watch.straight == 30) take("street");
    if (watch.turning == 12) take("turn");
    if (scored && watch.biteAt < 0) watch.biteAt = watch.frame;
    if (smashed && watch.houseAt < 0) watch.houseAt = watch.frame;
    if (watch.biteAt >= 0 && watch.frame - watch.biteAt == 3) take("bite");
    if (watch.houseAt >= 0 && watch.frame - watch.houseAt == 6) take("house");
    if (ShownMarkers(world) >= 2) take("guidance");
    watch.closing = CaptorClosing(world, watch) ? watch.closing + 1 : 0;
    if (watch.closing == 20) take("captor");
  }
  for (const char* moment : {"street", "turn", "bite", "house", "guidance", "captor", "result"})
    if (!shot[moment]) std::printf("no %s moment\n", moment);
  engine::log::SetCapture({});
  return 0;
}
