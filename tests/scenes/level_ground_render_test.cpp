// The ground of both maps drawn at Low as at Medium: the far fog and the trim that make Low cheap
// must never drop, or wash into the fog, a surface the animal stands on or the camera sees.
// Draws the busiest City level and the last Village level from the follow camera with the HUD
// hidden, and compares the bottom quarter of the picture (the ground about the animal: road,
// paths, grass, fields) pixel by pixel; farther off Low's denser fog differs by design. Skips
// where no GL context can be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render.h"
#include "engine/render/render_system.h"
#include "engine/render/widget_layer.h"
#include "engine/runtime/runtime.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "scenes/scene_list.h"
#include "state/progress.h"
#include "state/services.h"
#include "tests/engine/render/gl_fixture.h"

namespace {

using engine::render::Quality;

class LevelGround : public engine::render::testing::GlTest {
 protected:
  // The level's picture at `quality`, after the camera has settled behind the animal.
  std::vector<unsigned char> Picture(state::Map map, int level, Quality quality) {
    state::BeginRun();
    auto prefs = engine::prefs::MakeMemoryStore();
    engine::GameServices game{*prefs};
    auto renderer = engine::render::Renderer::Create(quality);
    auto layer = engine::render::OpenWidgetLayer(*window);
    if (!renderer || !layer) return {};
    std::vector<unsigned char> rgba;
    {
      engine::Runtime runtime;
      engine::World& world = runtime.GetWorld();
      world.GetServices().game = &game;
      runtime.Quality().SetLevel(static_cast<int>(quality));
      prefs->SetInt(state::keys::kTutorial, 1);
      scenes::SelectLevel(*prefs, state::AnimalKind::Tiger, map, level);
      scenes::RegisterScenes(world, {});
      runtime.Ui().SetWindowSize(kWidth, kHeight);
      world.LoadSceneNow(scenes::kGamePlayScene);
      for (int i = 0; i < 30; ++i) world.Frame(1.0f / 60.0f);
      // The 3D picture alone: no widget stands in front of the ground.
      for (const char* canvas : {"HUD", "LoadingOverlay"}) {
        if (engine::Object* object = world.Find(canvas)) object->SetActive(false);
      }
      auto& render = world.AddSystem(std::make_unique<engine::RenderSystem>(
          world, engine::RenderOutput{renderer.get(), layer.get(), window}));
      render.RunStage(engine::System::Stage::Render, world);
      rgba = window->ReadBackBuffer().rgba;
      window->SwapBuffers();
    }
    return rgba;
  }
};

TEST_F(LevelGround, LowDrawsTheGroundOfBothMapsAsMediumDoes) {
  struct Case {
    state::Map map;
    int level;
  };
  for (const Case each : {Case{state::Map::City, 8}, Case{state::Map::Village, 9}}) {
    SCOPED_TRACE(each.map == state::Map::City ? "City 9" : "Village 10");
    const std::vector<unsigned char> medium = Picture(each.map, each.level, Quality::Medium);
    const std::vector<unsigned char> low = Picture(each.map, each.level, Quality::Low);
    ASSERT_FALSE(medium.empty());
    ASSERT_EQ(low.size(), medium.size());
    // Medium's blob shadows and Low's thin near fog differ a little; ground that vanished or
    // turned to fog differs by far more, over a large part of it.
    int far = 0, pixels = 0;
    for (int y = kHeight * 3 / 4; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const std::size_t at = (static_cast<std::size_t>(y) * kWidth + x) * 4;
        const glm::ivec3 a(medium[at], medium[at + 1], medium[at + 2]);
        const glm::ivec3 b(low[at], low[at + 1], low[at + 2]);
        const glm::ivec3 d = glm::abs(a - b);
        far += std::max({d.r, d.g, d.b}) > 40 ? 1 : 0;
        ++pixels;
      }
    }
    EXPECT_LT(far, pixels / 20) << far << " of " << pixels << " ground pixels differ by more than 40";
  }
}

}  // namespace
