// The screens beside the ads the local ad network draws over them, at 16:9, 4:3 and 21:9 (and, for
// the level's heads-up display, more shapes):
// - no widget of a screen lies under a banner it can show (the standard banner at the top centre,
//   the medium rectangle at the bottom left), but for the backdrops that run from edge to edge;
// - no two texts of the picture lie over each other unless something opaque is drawn between them,
//   so each stays legible (a locked tile shows its badge alone, a loading screen its caption alone);
// - a full-screen ad shows no empty pill where its countdown was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"
#include "engine/settings/settings.h"
#include "engine/ui/ui.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/scene_list.h"
#include "scenes/screens/screens.h"
#include "state/progress.h"
#include "state/services.h"
#include "tests/support/local_sdks.h"
#include "tests/support/log_capture.h"
#include "tests/support/recorder.h"

namespace {

using state::AnimalKind;
using state::Map;

bool Overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
  return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
}

bool Draws(const engine::Object& object) {
  return object.GetComponent<engine::TextLabel>() || object.GetComponent<engine::Button>() ||
         object.GetComponent<engine::FillImage>() || object.GetComponent<engine::OnScreenJoystick>() ||
         object.GetComponent<engine::Panel>();
}

// Every shown object under `root` that paints something, with its path.
void CollectShown(engine::Object& root, const std::string& path,
                  std::vector<std::pair<std::string, engine::Object*>>& out) {
  if (!root.ActiveInHierarchy()) return;
  if (Draws(root)) out.emplace_back(path, &root);
  for (std::size_t i = 0; i < root.ChildCount(); ++i) {
    engine::Object& child = *root.Child(i);
    CollectShown(child, path + "/" + child.Name(), out);
  }
}

struct LevelHud : ::testing::Test {
  const test::QuietLog quiet;  // first: quiet until the world is gone too
  std::unique_ptr<engine::prefs::PreferenceStore> prefs = engine::prefs::MakeMemoryStore();
  engine::GameServices game{*prefs};
  test::LocalSdkRuntime sdk{[] {
    engine::sdk::LocalSdkSettings settings;
    settings.consent.interactive = false;
    return settings;
  }()};
  engine::World& world = sdk.runtime.GetWorld();

  LevelHud() {
    state::BeginRun();
    world.GetServices().game = &game;
    scenes::RegisterScenes(world, {});
  }

  // The level with the banner up (as after a result screen) and its task panel open.
  void Play(AnimalKind kind, Map map, int level) {
    prefs->SetInt(state::keys::kTutorial, 1);
    scenes::SelectLevel(*prefs, kind, map, level);
    world.LoadSceneNow(scenes::kGamePlayScene);
    test::RunSeconds(world, 5);  // both banners requested and loaded
    AdsManager::Instance->ShowBannerAd();
    ASSERT_TRUE(engine::UiSystem::Click(world, "HUD/Task"));
    test::RunFrames(world, 2);
    ASSERT_EQ(sdk.Ads().DrawnBanners(), 1u);
  }
};

TEST_F(LevelHud, NothingItShowsLiesUnderTheBannerAtAnyWindowShape) {
  struct Case {
    AnimalKind kind;
    Map map;
    int level;
  };
  const glm::ivec2 windows[] = {{1280, 720}, {1920, 1080}, {2560, 1440}, {1024, 768},  {800, 600},
                                {1280, 800}, {2560, 1080}, {1280, 1024}, {2532, 1170}, {2220, 1080}};
  for (const Case each : {Case{AnimalKind::Dino, Map::City, 0}, Case{AnimalKind::Tiger, Map::Village, 9}}) {
    Play(each.kind, each.map, each.level);
    std::vector<std::pair<std::string, engine::Object*>> shown;
    CollectShown(*world.Find("HUD"), "HUD", shown);
    engine::Object* banners = world.Find("SdkAdOverlay/Banners");
    ASSERT_NE(banners, nullptr);
    for (const glm::ivec2 window : windows) {
      sdk.runtime.Ui().SetWindowSize(window.x, window.y);
      const glm::vec2 size(window);
      std::vector<engine::ScreenRect> drawnBanners;
      for (std::size_t i = 0; i < banners->ChildCount(); ++i) {
        if (auto rect = sdk.runtime.Ui().RectOf(world, *banners->Child(i))) drawnBanners.push_back(*rect);
      }
      ASSERT_EQ(drawnBanners.size(), 1u);
      const engine::ScreenRect banner = drawnBanners.front();
      EXPECT_EQ(banner.min.y, 0) << "the banner sits on the top edge";
      EXPECT_NEAR(banner.Center().x, size.x / 2, 1) << "in the middle";
      bool counters = false;
      for (const auto& [path, object] : shown) {
        const auto rect = sdk.runtime.Ui().RectOf(world, *object);
        ASSERT_TRUE(rect.has_value()) << path;
        counters = counters || path.find("textbar/") != std::string::npos;
        EXPECT_FALSE(Overlap(*rect, banner))
            << path << " at " << window.x << "x" << window.y << ": " << rect->min.x << "," << rect->min.y
            << " " << rect->size.x << "x" << rect->size.y;
      }
      EXPECT_TRUE(counters) << "the map's counter bar is shown";
    }
  }
}

// The pieces of the heads-up display the player sees at once: each shown child of the HUD that
// paints, or for a holder that does not (the task panels), each shown child of it that does.
std::vector<std::pair<std::string, engine::Object*>> HudPieces(engine::Object& hud) {
  std::vector<std::pair<std::string, engine::Object*>> pieces;
  for (std::size_t i = 0; i < hud.ChildCount(); ++i) {
    engine::Object& child = *hud.Child(i);
    if (!child.ActiveInHierarchy()) continue;
    if (Draws(child)) {
      pieces.emplace_back(child.Name(), &child);
      continue;
    }
    for (std::size_t j = 0; j < child.ChildCount(); ++j) {
      engine::Object& inner = *child.Child(j);
      if (inner.ActiveInHierarchy() && Draws(inner))
        pieces.emplace_back(child.Name() + "/" + inner.Name(), &inner);
    }
  }
  return pieces;
}

// On a phone held in landscape the thumbs rest on the bottom corners: the joystick sits in reach of
// the left one and the attack control of the right one, each whole and uncovered, and no piece of
// the display lies on another or off the screen.
TEST_F(LevelHud, OnAPhoneTheThumbsReachTheJoystickAndTheAttackAndThePiecesLieApart) {
  constexpr float kThumbReachCss = 200;  // from the screen's bottom corner, along each edge
  struct Screen {
    glm::ivec2 size;
    float cssPixel;  // 0: a desktop's window, played with the mouse
  };
  for (const Map map : {Map::City, Map::Village}) {
    for (const AnimalKind kind : state::kAllKinds)
      state::SelectionFlag(kind) = 0;  // one chosen, as in the menus
    Play(AnimalKind::Tiger, map, 9);
    for (const Screen screen : {Screen{{2532, 1170}, 3}, Screen{{2220, 1080}, 3}, Screen{{1280, 720}, 0},
                                Screen{{1920, 1080}, 0}}) {
      const glm::ivec2 window = screen.size;
      const std::string where = std::to_string(window.x) + "x" + std::to_string(window.y);
      engine::UiSystem& ui = sdk.runtime.Ui();
      ui.SetWindowSize(window.x, window.y);
      const glm::vec2 size(window);
      const auto pieces = HudPieces(*world.Find("HUD"));
      for (std::size_t i = 0; i < pieces.size(); ++i) {
        const engine::ScreenRect a = *ui.RectOf(world, *pieces[i].second);
        EXPECT_TRUE(a.min.x >= 0 && a.min.y >= 0 && a.Max().x <= size.x + 0.5f && a.Max().y <= size.y + 0.5f)
            << where << ": " << pieces[i].first << " runs off the screen";
        for (std::size_t j = i + 1; j < pieces.size(); ++j) {
          EXPECT_FALSE(Overlap(a, *ui.RectOf(world, *pieces[j].second)))
              << where << ": " << pieces[j].first << " lies on " << pieces[i].first;
        }
      }
      const engine::ScreenRect pad = *ui.RectOf(world, *world.Find("HUD/Joystick"));
      const engine::ScreenRect attack = *ui.RectOf(world, *world.Find("HUD/Attack"));
      EXPECT_TRUE(ui.TapReaches(world, *world.Find("HUD/Attack")->GetComponent<engine::Button>())) << where;
      if (screen.cssPixel == 0) continue;
      const glm::vec2 fromLeftCorner(pad.Center().x, size.y - pad.Center().y);
      const glm::vec2 fromRightCorner(size.x - attack.Center().x, size.y - attack.Center().y);
      EXPECT_LE(std::max(fromLeftCorner.x, fromLeftCorner.y) / screen.cssPixel, kThumbReachCss) << where;
      EXPECT_LE(std::max(fromRightCorner.x, fromRightCorner.y) / screen.cssPixel, kThumbReachCss) << where;
    }
  }
}

// ---------------------------------------------------------------- every screen

// The box a text's glyphs fill, from its rect and alignment: DejaVu Sans averages about 0.6 of
// the font size a character (bold capitals a little more); capitals and descenders span about
// 0.8 of it and each further line adds about 1.17. Text wider than its rect wraps to more lines.
engine::ScreenRect TextBox(const engine::DrawCommand& text) {
  const float wanted = 0.62f * text.fontSize * static_cast<float>(text.text.size());
  const float width = std::min(wanted, text.rect.size.x);
  const float lines = width > 0 ? std::ceil(wanted / std::max(width, 1.0f)) : 0;
  const glm::vec2 size(width, lines > 0 ? text.fontSize * (0.8f + 1.17f * (lines - 1)) : 0);
  const glm::vec2 spare = text.rect.size - size;
  glm::vec2 at = text.rect.min;
  if (text.align == engine::TextAlign::Center) at.x += spare.x / 2;
  if (text.align == engine::TextAlign::Right) at.x += spare.x;
  if (text.verticalAlign == engine::TextVAlign::Middle) at.y += spare.y / 2;
  if (text.verticalAlign == engine::TextVAlign::Bottom) at.y += spare.y;
  return {at, size};
}

bool Covers(const engine::ScreenRect& outer, const engine::ScreenRect& inner) {
  return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && outer.Max().x >= inner.Max().x &&
         outer.Max().y >= inner.Max().y;
}

engine::ScreenRect Intersection(const engine::ScreenRect& a, const engine::ScreenRect& b) {
  const glm::vec2 low = glm::max(a.min, b.min);
  return {low, glm::max(glm::min(a.Max(), b.Max()) - low, glm::vec2(0))};
}

bool Opaque(const engine::DrawCommand& command) {
  return (command.kind == engine::DrawKind::Panel || command.kind == engine::DrawKind::Button) &&
         command.color.a >= 0.999f;
}

std::string Describe(const engine::DrawCommand& command) {
  std::ostringstream out;
  out << (command.kind == engine::DrawKind::Text ? "\"" + command.text + "\"" : "a widget") << " at "
      << command.rect.min.x << "," << command.rect.min.y << " " << command.rect.size.x << "x"
      << command.rect.size.y;
  return out.str();
}

enum class Ad { Banner, MediumRectangle, FullScreen };

struct ScreenCase {
  const char* name;
  std::function<void(struct ScreenWalk&)> reach;
  std::vector<Ad> ads;   // what is drawn over the screen once it is reached
  bool loading = false;  // a loading screen: nothing of the screen behind shows through
};

struct ScreenWalk {
  std::unique_ptr<engine::prefs::PreferenceStore> prefs = engine::prefs::MakeMemoryStore();
  engine::GameServices game{*prefs};
  test::LocalSdkRuntime sdk;
  engine::World& world = sdk.runtime.GetWorld();

  explicit ScreenWalk(const engine::sdk::LocalSdkSettings& settings) : sdk(settings) {
    state::BeginRun();
    world.GetServices().game = &game;
    sdk.runtime.GetApplication().SetOpener([](const std::string&) { return true; });
    sdk.runtime.Ui().SetWindowSize(1280, 720);
    scenes::RegisterScenes(world, {});
  }
  void Load(const char* scene) {
    world.LoadSceneNow(scene);
    test::RunFrames(world, 2);
  }
  void Wait(double seconds) { test::RunSeconds(world, seconds); }
  void NoBrowser() {
    sdk.runtime.GetApplication().SetOpener([](const std::string&) { return false; });
  }
  // A tap at the middle of the button, as the player taps it.
  void Tap(const std::string& path) {
    engine::Object* object = world.Find(path);
    ASSERT_NE(object, nullptr) << path;
    Tap(*object, path);
  }
  void Tap(engine::Object& button, const std::string& path) {
    engine::Object* object = &button;
    const auto rect = sdk.runtime.Ui().RectOf(world, *object);
    ASSERT_TRUE(rect.has_value()) << path << " is not on screen";
    ASSERT_TRUE(sdk.runtime.Ui().ClickAt(world, rect->Center())) << path << " did not click";
    test::RunFrames(world, 1);
  }
  void Show(const std::string& path) {
    engine::Object* object = world.Find(path);
    ASSERT_NE(object, nullptr) << path;
    object->SetActive(true);
    test::RunFrames(world, 1);
  }
  // The road of a start: the splash, whose ad service lives on, its privacy panel, the menu.
  void Boot() {
    Load(scenes::kSplashScene);
    Wait(3.2);
    Tap("Splash/PolicyPanel/Continue");
    Wait(3.2);
  }
  void Menu(bool tutorialDone = true) {
    Boot();
    prefs->SetInt(state::keys::kTutorial, tutorialDone ? 1 : 0);
    Load(scenes::kMainMenuScene);
    Wait(1);  // the banner loaded and shown
  }
  void Level(Map map, int level, bool closeTask = true) {
    Boot();
    prefs->SetInt(state::keys::kTutorial, 1);
    scenes::SelectLevel(*prefs, AnimalKind::Tiger, map, level);
    Load(scenes::kGamePlayScene);
    Wait(1);
    AdsManager::Instance->ShowBannerAd();
    if (!closeTask) return Wait(1);
    // GO! on the level's task panel (the panels of every level share the name).
    engine::Object& panels = *world.Find("HUD/TaskPanel");
    for (std::size_t i = 0; i < panels.ChildCount(); ++i) {
      if (panels.Child(i)->ActiveSelf()) Tap(*panels.Child(i)->Find("Go"), "the task panel's GO!");
    }
    Wait(1);
  }
  void Result(int outcome) {
    Boot();
    scenes::SelectLevel(*prefs, AnimalKind::Tiger, Map::City, 0);
    state::CrossScene::gameOver = outcome;
    Load(scenes::kGameOverScene);
    Wait(1);
  }

  std::vector<Ad> DrawnAds() {
    std::vector<Ad> drawn;
    if (engine::Object* banners = world.Find("SdkAdOverlay/Banners")) {
      for (std::size_t i = 0; i < banners->ChildCount(); ++i) {
        const engine::Object& banner = *banners->Child(i);
        if (!banner.ActiveInHierarchy()) continue;
        drawn.push_back(banner.Name().starts_with("Banner") ? Ad::Banner : Ad::MediumRectangle);
      }
    }
    if (sdk.Ads().ShowingFormat()) drawn.push_back(Ad::FullScreen);
    std::sort(drawn.begin(), drawn.end());
    return drawn;
  }
  std::vector<engine::ScreenRect> BannerRects() {
    std::vector<engine::ScreenRect> rects;
    if (engine::Object* banners = world.Find("SdkAdOverlay/Banners")) {
      for (std::size_t i = 0; i < banners->ChildCount(); ++i) {
        if (auto rect = sdk.runtime.Ui().RectOf(world, *banners->Child(i))) rects.push_back(*rect);
      }
    }
    return rects;
  }
  // The draw list without the ad network's canvas: what the game itself paints.
  std::vector<engine::DrawCommand> GameDrawList() {
    engine::Object* overlay = world.Find("SdkAdOverlay");
    if (overlay) overlay->SetActive(false);
    std::vector<engine::DrawCommand> list = sdk.runtime.Ui().BuildDrawList(world);
    if (overlay) overlay->SetActive(true);
    return list;
  }
};

// A backdrop runs from edge to edge of the window, across or down it: an ad lies on it, as on
// the screen itself.
bool Backdrop(const engine::DrawCommand& command, glm::vec2 window) {
  return command.kind == engine::DrawKind::Panel &&
         ((command.rect.min.x <= 0 && command.rect.Max().x >= window.x) ||
          (command.rect.min.y <= 0 && command.rect.Max().y >= window.y));
}

// A shade or a screen over the whole window: what is drawn before it is the screen behind a
// dialog (dimmed, taking no taps), not the screen the player is looking at.
bool CoversTheWindow(const engine::DrawCommand& command, glm::vec2 window) {
  return command.kind == engine::DrawKind::Panel && command.color.a >= 0.5f &&
         Covers(command.rect, {{0, 0}, window});
}

// Where the screen in front begins in a draw list: at the last shade over the whole window.
std::size_t FrontScreen(const std::vector<engine::DrawCommand>& list, glm::vec2 window) {
  std::size_t front = 0;
  for (std::size_t i = 0; i < list.size(); ++i) front = CoversTheWindow(list[i], window) ? i : front;
  return front;
}

void ExpectHidesWhatIsBehind(ScreenWalk& walk, glm::vec2 window, const std::string& where) {
  const std::vector<engine::DrawCommand> list = walk.GameDrawList();
  const std::size_t front = FrontScreen(list, window);
  ASSERT_LT(front, list.size()) << where;
  EXPECT_TRUE(CoversTheWindow(list[front], window) && Opaque(list[front]))
      << where << ": the screen behind shows through " << Describe(list[front]);
}

void ExpectClearOfBanners(ScreenWalk& walk, glm::vec2 window, const std::string& where) {
  const std::vector<engine::ScreenRect> banners = walk.BannerRects();
  const std::vector<engine::DrawCommand> list = walk.GameDrawList();
  const std::size_t front = FrontScreen(list, window);
  for (std::size_t i = front; i < list.size(); ++i) {
    const engine::DrawCommand& command = list[i];
    if (Backdrop(command, window)) continue;
    const engine::ScreenRect box = command.kind == engine::DrawKind::Text ? TextBox(command) : command.rect;
    for (const engine::ScreenRect& banner : banners)
      EXPECT_FALSE(Overlap(box, banner)) << where << ": " << Describe(command) << " lies under an ad at "
                                         << banner.min.x << "," << banner.min.y;
  }
}

void ExpectTextsApart(const std::vector<engine::DrawCommand>& list, const std::string& where) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].kind != engine::DrawKind::Text || list[i].text.empty()) continue;
    const engine::ScreenRect first = TextBox(list[i]);
    for (std::size_t j = i + 1; j < list.size(); ++j) {
      if (list[j].kind != engine::DrawKind::Text || list[j].text.empty()) continue;
      const engine::ScreenRect second = TextBox(list[j]);
      if (!Overlap(first, second)) continue;
      const engine::ScreenRect shared = Intersection(first, second);
      const bool hidden = std::any_of(
          list.begin() + static_cast<std::ptrdiff_t>(i + 1), list.begin() + static_cast<std::ptrdiff_t>(j),
          [&](const engine::DrawCommand& c) { return Opaque(c) && Covers(c.rect, shared); });
      EXPECT_TRUE(hidden) << where << ": " << Describe(list[j]) << " is drawn over " << Describe(list[i]);
    }
  }
}

engine::sdk::LocalSdkSettings BannersOnly() {
  engine::sdk::LocalSdkSettings settings;
  settings.ads.fillRate.fill(0);
  settings.ads.fillRate[static_cast<std::size_t>(engine::sdk::AdFormat::Banner)] = 1;
  settings.ads.loadLatency = 0.1;
  settings.consent.interactive = false;
  return settings;
}

const ScreenCase kScreens[] = {
    {"splash loading", [](ScreenWalk& w) { w.Load(scenes::kSplashScene); }, {}, true},
    {"privacy",
     [](ScreenWalk& w) {
       w.Load(scenes::kSplashScene);
       w.Wait(3.2);
     },
     {}},
    {"privacy, a page not opened",
     [](ScreenWalk& w) {
       w.Load(scenes::kSplashScene);
       w.Wait(3.2);
       w.NoBrowser();
       w.Tap("Splash/PolicyPanel/PrivacyPolicy");
       w.Wait(0.1);
     },
     {}},
    {"menu tutorial", [](ScreenWalk& w) { w.Menu(false); }, {Ad::Banner}},
    {"main menu, a page not opened",
     [](ScreenWalk& w) {
       w.Menu();
       w.NoBrowser();
       w.Tap("MainMenu/MainMenu/Privacy");
       w.Wait(0.1);
     },
     {Ad::Banner}},
    {"main menu", [](ScreenWalk& w) { w.Menu(); }, {Ad::Banner}},
    {"daily reward",
     [](ScreenWalk& w) {
       w.Menu();
       w.Tap("MainMenu/MainMenu/DailyReward");
     },
     {Ad::Banner}},
    {"settings",
     [](ScreenWalk& w) {
       w.Menu();
       w.Tap("MainMenu/MainMenu/Settings");
     },
     {Ad::Banner}},
    {"settings, controls and accessibility",
     [](ScreenWalk& w) {
       w.Menu();
       w.Tap("MainMenu/MainMenu/Settings");
       w.Tap("MainMenu/Settings/Body/Controls");
     },
     {Ad::Banner}},
    {"coin store",
     [](ScreenWalk& w) {
       w.Menu();
       w.Tap("MainMenu/MainMenu/Store");
       w.Wait(1);
     },
     {Ad::Banner, Ad::MediumRectangle}},
    {"menu loading",
     [](ScreenWalk& w) {
       w.Menu();
       w.Tap("MainMenu/MainMenu/Exit");
     },
     {Ad::Banner},
     true},
    {"exit question",
     [](ScreenWalk& w) {
       w.Menu();
       w.Tap("MainMenu/MainMenu/Exit");
       w.Wait(4);
     },
     {Ad::Banner, Ad::MediumRectangle}},
    {"animal cards",
     [](ScreenWalk& w) {
       w.Menu();
       w.Tap("MainMenu/MainMenu/Play");
       w.Wait(3.2);
     },
     {Ad::Banner}},
    {"a locked variant",
     [](ScreenWalk& w) {
       w.Menu();
       w.Tap("MainMenu/MainMenu/Play");
       w.Wait(3.2);
       w.Tap("MainMenu/AnimalSelection/Gorilla");
       w.Tap("MainMenu/AnimalPack/GorillaPack/Selection/Next");
     },
     {Ad::Banner}},
    {"level selection",
     [](ScreenWalk& w) {
       w.Menu();
       w.Tap("MainMenu/MainMenu/Play");
       w.Wait(3.2);
       w.Tap("MainMenu/AnimalSelection/Tiger");
       w.Tap("MainMenu/AnimalPack/TigerPack/Selection/Bar/Select");
       w.Wait(3.2);
     },
     {Ad::Banner}},
    {"level complete", [](ScreenWalk& w) { w.Result(1); }, {Ad::Banner}},
    {"caught", [](ScreenWalk& w) { w.Result(2); }, {Ad::Banner}},
    {"City level", [](ScreenWalk& w) { w.Level(Map::City, 8); }, {Ad::Banner}},
    {"Village level paused",
     [](ScreenWalk& w) {
       w.Level(Map::Village, 9);
       w.Tap("HUD/Pause");
     },
     {Ad::Banner}},
    {"paused over the task panel",
     [](ScreenWalk& w) {
       w.Level(Map::City, 8, false);
       w.Tap("HUD/Pause");
     },
     {Ad::Banner}},
    {"in-level ad countdown",
     [](ScreenWalk& w) {
       w.Level(Map::City, 0);
       w.Show("HUD/AdsCountdown");
     },
     {Ad::Banner}},
    {"completion wait",
     [](ScreenWalk& w) {
       w.Level(Map::City, 0);
       w.Show("HUD/LevelCompleted");
     },
     {Ad::Banner}},
    {"completion wait, loading",
     [](ScreenWalk& w) {
       w.Level(Map::City, 0);
       w.Show("HUD/LevelCompleted");
       w.Show("LoadingOverlay/Loading");
     },
     {Ad::Banner},
     true},
};

// A window's drawable size, and how many of its pixels make one CSS pixel where the window is a
// phone's browser in landscape (the same pixels a phone app gets).
struct WindowShape {
  const char* name;
  glm::ivec2 size;
  float pixelRatio = 1;
};
constexpr WindowShape kPhones[] = {{"a phone's 844x390 at 3x", {2532, 1170}, 3},
                                   {"a phone's 740x360 at 3x", {2220, 1080}, 3}};
constexpr WindowShape kShapes[] = {{"16:9", {1280, 720}},
                                   {"1080p", {1920, 1080}},
                                   {"4:3", {1024, 768}},
                                   {"21:9", {2560, 1080}},
                                   kPhones[0],
                                   kPhones[1]};

// What a thumb can press and read, in CSS pixels: no text below 12 (the legible-font-size rule of
// browsers' audits) and no control below 24 on a side (WCAG 2.2's minimum target size).
constexpr float kLeastTextCss = 12;
constexpr float kLeastTargetCss = 24;

bool TakesPointers(const engine::DrawCommand& command) {
  return command.kind == engine::DrawKind::Button || command.kind == engine::DrawKind::Joystick;
}

// The screen in front: each control lies inside the window, apart from every other, and is big
// enough for a fingertip; each text is big enough to read.
void ExpectFitForFingers(const std::vector<engine::DrawCommand>& list, const WindowShape& shape,
                         const std::string& where) {
  const glm::vec2 window(shape.size);
  for (std::size_t i = FrontScreen(list, window); i < list.size(); ++i) {
    const engine::DrawCommand& command = list[i];
    if (command.kind == engine::DrawKind::Text && !command.text.empty()) {
      EXPECT_GE(command.fontSize / shape.pixelRatio, kLeastTextCss - 0.01f)
          << where << ": " << Describe(command) << " is too small to read";
    }
    if (!TakesPointers(command)) continue;
    EXPECT_TRUE(Covers({{-1, -1}, window + glm::vec2(2)}, command.rect))
        << where << ": " << Describe(command) << " lies off the window";
    EXPECT_GE(std::min(command.rect.size.x, command.rect.size.y) / shape.pixelRatio, kLeastTargetCss - 0.01f)
        << where << ": " << Describe(command) << " is too small for a finger";
    for (std::size_t j = i + 1; j < list.size(); ++j) {
      EXPECT_FALSE(TakesPointers(list[j]) && Overlap(command.rect, list[j].rect))
          << where << ": " << Describe(list[j]) << " lies over " << Describe(command);
    }
  }
}

// Every text lies inside the window, and no word of it is wider than its rect, where it would be
// cut through.
void ExpectTextsWhole(const std::vector<engine::DrawCommand>& list, glm::vec2 window,
                      const std::string& where) {
  for (const engine::DrawCommand& command : list) {
    if (command.kind != engine::DrawKind::Text || command.text.empty()) continue;
    EXPECT_TRUE(Covers({{-1, -1}, window + glm::vec2(2)}, TextBox(command)))
        << where << ": " << Describe(command) << " runs off the window";
    std::istringstream words(command.text);
    for (std::string word; words >> word;) {
      EXPECT_LE(0.62f * command.fontSize * static_cast<float>(word.size()), command.rect.size.x + 1)
          << where << ": \"" << word << "\" of " << Describe(command) << " is cut through";
    }
  }
}

// No text runs onto a button it is not part of (the button's face would hide it, or it would
// cover the button's own caption); of the screen in front, without the ads drawn over it.
void ExpectTextsOffOtherButtons(ScreenWalk& walk, glm::vec2 window, const std::string& where) {
  const std::vector<engine::DrawCommand> all = walk.GameDrawList();
  const std::vector<engine::DrawCommand> list(
      all.begin() + static_cast<std::ptrdiff_t>(FrontScreen(all, window)), all.end());
  for (const engine::DrawCommand& text : list) {
    if (text.kind != engine::DrawKind::Text || text.text.empty()) continue;
    const engine::ScreenRect box = TextBox(text);
    for (const engine::DrawCommand& button : list) {
      const engine::ScreenRect around{button.rect.min - glm::vec2(1), button.rect.size + glm::vec2(2)};
      if (button.kind != engine::DrawKind::Button || Covers(around, text.rect)) continue;
      const engine::ScreenRect shared = Intersection(box, button.rect);
      EXPECT_FALSE(shared.size.x > 1 && shared.size.y > 1)
          << where << ": " << Describe(text) << " runs onto the button " << Describe(button);
    }
  }
}

constexpr int kTextScales[] = {100, 125, 150};

// The screen reached with the text size chosen beforehand, as in the settings panel.
std::unique_ptr<ScreenWalk> Reach(const ScreenCase& screen, int textPercent) {
  auto walk = std::make_unique<ScreenWalk>(BannersOnly());
  walk->sdk.runtime.Settings().Set(engine::kTextScale, textPercent);
  screen.reach(*walk);
  return walk;
}

TEST(ScreenLayout, EveryScreenIsClearOfItsAdsAndKeepsItsTextsApartAtEveryShapeAndTextSize) {
  const test::QuietLog quiet;
  for (const ScreenCase& screen : kScreens) {
    for (const int percent : kTextScales) {
      const std::unique_ptr<ScreenWalk> walk = Reach(screen, percent);
      if (::testing::Test::HasFatalFailure()) return;
      EXPECT_EQ(walk->DrawnAds(), screen.ads) << screen.name;
      for (const WindowShape& shape : kShapes) {
        walk->sdk.runtime.Ui().SetWindowSize(shape.size.x, shape.size.y);
        const std::string where =
            std::string(screen.name) + " at " + shape.name + ", text " + std::to_string(percent) + " %";
        ExpectClearOfBanners(*walk, glm::vec2(shape.size), where);
        if (screen.loading) ExpectHidesWhatIsBehind(*walk, glm::vec2(shape.size), where);
        const std::vector<engine::DrawCommand>& list = walk->sdk.runtime.Ui().BuildDrawList(walk->world);
        ExpectTextsApart(list, where);
        ExpectTextsWhole(list, glm::vec2(shape.size), where);
        ExpectTextsOffOtherButtons(*walk, glm::vec2(shape.size), where);
      }
    }
  }
}

// Played with thumbs on a phone in landscape (and at the desktop's 16:9 sizes), every screen keeps
// its controls on the window, apart and big enough for a fingertip, and its texts readable.
TEST(ScreenLayout, EveryScreenIsFitForFingersOnAPhoneInLandscape) {
  const test::QuietLog quiet;
  const WindowShape shapes[] = {kPhones[0], kPhones[1], kShapes[0], kShapes[1]};
  for (const ScreenCase& screen : kScreens) {
    const std::unique_ptr<ScreenWalk> walk = Reach(screen, 100);
    if (::testing::Test::HasFatalFailure()) return;
    for (const WindowShape& shape : shapes) {
      walk->sdk.runtime.Ui().SetWindowSize(shape.size.x, shape.size.y);
      ExpectFitForFingers(walk->GameDrawList(), shape, std::string(screen.name) + " on " + shape.name);
    }
  }
}

// The text scale reaches every label of every screen: none is drawn smaller than at 100 %, and
// at 150 % the labels of each screen grow by a fifth or more on the whole (a label whose rect has
// no more room keeps its size rather than be cut or run into another).
TEST(ScreenLayout, TheTextScaleGrowsTheLabelsOfEveryScreen) {
  const test::QuietLog quiet;
  const auto sizes = [](const ScreenCase& screen, int percent) {
    const std::unique_ptr<ScreenWalk> walk = Reach(screen, percent);
    std::vector<std::pair<std::string, float>> out;
    for (const engine::DrawCommand& c : walk->sdk.runtime.Ui().BuildDrawList(walk->world))
      if (c.kind == engine::DrawKind::Text && !c.text.empty()) out.emplace_back(c.text, c.fontSize);
    return out;
  };
  for (const ScreenCase& screen : kScreens) {
    const auto own = sizes(screen, 100);
    for (const int percent : {125, 150}) {
      const auto scaled = sizes(screen, percent);
      ASSERT_EQ(scaled.size(), own.size()) << screen.name;
      double grown = 0;
      for (std::size_t i = 0; i < own.size(); ++i) {
        EXPECT_GE(scaled[i].second, own[i].second - 0.01f) << screen.name << ": \"" << own[i].first << "\"";
        grown += scaled[i].second / own[i].second;
      }
      if (!own.empty() && percent == 150) {
        EXPECT_GE(grown / static_cast<double>(own.size()), 1.2) << screen.name;
      }
    }
  }
}

// A full-screen ad over the menu: its countdown, its close button and its creative stay apart,
// and once the countdown is over no empty pill is left where it was.
TEST(ScreenLayout, AFullScreenAdLeavesNoEmptyPillWhenItsCountdownEnds) {
  const test::QuietLog quiet;
  engine::sdk::LocalSdkSettings settings;
  settings.ads.loadLatency = 0.1;
  settings.ads.closesByItself = false;
  settings.consent.interactive = false;
  ScreenWalk walk(settings);
  walk.Load(scenes::kSplashScene);
  walk.Wait(3.2);
  walk.Tap("Splash/PolicyPanel/Continue");
  walk.Wait(0.5);
  ASSERT_TRUE(walk.sdk.Ads().ShowingFormat()) << "the app-open ad is up";
  for (const double seconds : {0.5, 6.0}) {
    walk.Wait(seconds);
    for (const WindowShape& shape : kShapes) {
      walk.sdk.runtime.Ui().SetWindowSize(shape.size.x, shape.size.y);
      const std::vector<engine::DrawCommand>& list = walk.sdk.runtime.Ui().BuildDrawList(walk.world);
      const std::string where = std::string("app-open ad at ") + shape.name;
      ExpectTextsApart(list, where);
      engine::Object* pill = walk.world.Find("SdkAdOverlay/FullScreen/Ad/Countdown");
      ASSERT_NE(pill, nullptr);
      const std::string& text = pill->Find("Text")->GetComponent<engine::TextLabel>()->text;
      EXPECT_EQ(pill->ActiveInHierarchy(), !text.empty())
          << where << " after " << seconds << " s: \"" << text << "\"";
    }
  }
}

}  // namespace
