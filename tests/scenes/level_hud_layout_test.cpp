// The level's heads-up display beside the standard banner: with the banner drawn by the local ad
// network at the top centre, no widget the HUD shows (counters, energy, score, buttons, the
// joystick, the task panel) lies under it, on either map and at any window shape.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/scene_list.h"
#include "state/progress.h"
#include "tests/support/local_sdks.h"
#include "tests/support/recorder.h"

namespace {

using state::AnimalKind;
using state::Map;

// Measures screen rectangles instead of comparing images. A level is loaded with a banner drawn
// and the task panel open, the visible interface objects are collected once with their paths, and
// the interface system is then asked for each rectangle at a series of window sizes. Rectangles
// that merely share an edge do not count as overlapping. The banner has to be up before the check,
// or there would be nothing to collide with.
bool Overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
  return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
}

// Separates objects that paint from plain containers, whose rectangles may pass under the banner
// without harm.
bool Draws(const engine::Object& object) {
  return object.GetComponent<engine::TextLabel>() || object.GetComponent<engine::Button>() ||
         object.GetComponent<engine::FillImage>() || object.GetComponent<engine::OnScreenJoystick>() ||
         object.GetComponent<engine::Panel>();
}

// Every shown object under `root` that paints something, with its path.
void CollectShown(engine::Object& root, const std::string& path,
                  std::vector<std::pair<std::string, engine::Object*>>& out) {
  // A hidden object ends the walk here, so its children are left out even if they are switched on
  // themselves.
  if (!root.ActiveInHierarchy()) return;
  if (Draws(root)) out.emplace_back(path, &root);
  // Containers that paint nothing are still descended into, and each step adds to the path, as in
  // HUD/Task.
  for (std::size_t i = 0; i < root.ChildCount(); ++i) {
    engine::Object& child = *root.Child(i);
    CollectShown(child, path + "/" + child.Name(), out);
  }
}

struct LevelHud : ::testing::Test {
  std::unique_ptr<engine::prefs::PreferenceStore> prefs = engine::prefs::MakeMemoryStore();
  // The settings are needed when the member is constructed, so a lambda called on the spot fills
  // them in first.
  test::LocalSdkRuntime sdk{[] {
    engine::sdk::LocalSdkSettings settings;
    settings.consent.interactive = false;
    return settings;
  }()};
  engine::World& world = sdk.runtime.GetWorld();

  LevelHud() {
    // Swallows log output; these tests make no claim about it.
    engine::log::SetCapture([](engine::log::Level, std::string_view, std::string_view) {});
    state::CrossScene::ResetForNewRun();
    world.Provide<engine::prefs::PreferenceStore>(prefs.get());
    scenes::RegisterScenes(world, {});
  }
  ~LevelHud() override { engine::log::SetCapture({}); }

  // The level with the banner up (as after a result screen) and its task panel open.
  void Play(AnimalKind kind, Map map, int level) {
    prefs->SetInt(state::keys::kTutorial, 1);
    scenes::WriteLevelChoice(*prefs, kind, map, level);
    world.LoadSceneNow(scenes::kGamePlayScene);
    test::RunSeconds(world, 5);  // both banners requested and loaded
    AdsManager::Instance->ShowBannerAd();
    // Opens the task panel so that its widgets are among those collected.
    ASSERT_TRUE(engine::UiSystem::Click(world, "HUD/Task"));
    test::RunFrames(world, 2);
    // One banner must be drawn even though both have been loaded.
    ASSERT_EQ(sdk.Ads().DrawnBanners(), 1u);
  }
};

TEST_F(LevelHud, NothingItShowsLiesUnderTheBannerAtAnyWindowShape) {
  struct Case {
    AnimalKind kind;
    Map map;
    int level;
  };
  const glm::ivec2 windows[] = {{1280, 720}, {1920, 1080}, {2560, 1440}, {1024, 768},
                                {800, 600},  {1280, 800},  {2560, 1080}, {1280, 1024}};
  // One case per map, since each map shows its own counter bar.
  for (const Case each : {Case{AnimalKind::Dino, Map::City, 0}, Case{AnimalKind::Tiger, Map::Village, 9}}) {
    Play(each.kind, each.map, each.level);
    // Collected once per level: a new window size changes where widgets lie, not which of them are
    // shown.
    std::vector<std::pair<std::string, engine::Object*>> shown;
    CollectShown(*world.Find("HUD"), "HUD", shown);
    engine::Object* banners = world.Find("SdkAdOverlay/Banners");
    ASSERT_NE(banners, nullptr);
    for (const glm::ivec2 window : windows) {
      // The rectangles below are asked for straight after the resize, with no frame run in
      // between.
      sdk.runtime.Ui().SetWindowSize(window.x, window.y);
      const glm::vec2 size(window);
      std::vector<engine::ScreenRect> drawnBanners;
      for (std::size_t i = 0; i < banners->ChildCount(); ++i) {
        // Banner objects without a rectangle are passed over, and exactly one has to remain.
        if (auto rect = sdk.runtime.Ui().RectOf(world, *banners->Child(i))) drawnBanners.push_back(*rect);
      }
      ASSERT_EQ(drawnBanners.size(), 1u);
      const engine::ScreenRect banner = drawnBanners.front();
      EXPECT_EQ(banner.min.y, 0) << "the banner sits on the top edge";
      // Allows one pixel for rounding: in a 1280-wide window the centre may lie from 639 to 641.
      EXPECT_NEAR(banner.Center().x, size.x / 2, 1) << "in the middle";
      bool counters = false;
      for (const auto& [path, object] : shown) {
        const auto rect = sdk.runtime.Ui().RectOf(world, *object);
        ASSERT_TRUE(rect.has_value()) << path;
        // Protects against an empty success: if the counter bar were hidden, no overlap could be
        // found and the test would prove nothing.
        counters = counters || path.find("textbar/") != std::string::npos;
        // With a banner from y 0 to 50, a widget starting at y 50 passes and one starting at 49
        // within its width fails.
        EXPECT_FALSE(Overlap(*rect, banner))
            << path << " at " << window.x << "x" << window.y << ": " << rect->min.x << "," << rect->min.y
            << " " << rect->size.x << "x" << rect->size.y;
      }
      EXPECT_TRUE(counters) << "the map's counter bar is shown";
    }
  }
}

}  // namespace
