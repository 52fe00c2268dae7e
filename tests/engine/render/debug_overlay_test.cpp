#include "engine/render/debug_overlay.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/render/render.h"
#include "engine/render/widget_layer.h"
#include "gl_fixture.h"
#include "tests/support/death_test.h"

namespace engine::render {
namespace {

TEST(DebugLine, FormatsLinesOfAnyLength) {
  EXPECT_EQ(DebugLine("%d draw calls   %.2f ms", 12, 3.456), "12 draw calls   3.46 ms");
  const std::string longName(300, 'x');
  EXPECT_EQ(DebugLine("%s!", longName.c_str()), longName + "!") << "no line is cut";
  EXPECT_EQ(DebugLine("plain"), "plain");
}

class DebugPanelDeathTest : public test::DeathTest {};

TEST_F(DebugPanelDeathTest, OutsideAUiFrameIsAProgrammerError) {
  const std::array<std::string, 1> lines{"60 fps"};
  EXPECT_DEATH(DebugPanel("counters", {}, lines), "no UI frame is open");
}

class DebugPanelTest : public testing::GlTest {};

TEST_F(DebugPanelTest, DrawsItsLinesOverTheFrame) {
  auto renderer = Renderer::Create(Quality::Low);
  WidgetLayer layer = OpenWidgetLayer(*window);
  ASSERT_TRUE(renderer && layer);
  Frame frame;
  frame.sky = {{0, 0, 0}, {0, 0, 0}};
  frame.fog.density = 0;
  const std::array<std::string, 2> lines{"12 fps", "3 draws"};
  // A panel that sizes itself to its lines shows from its second frame, as ImGui measures it first.
  platform::Image image;
  for (int drawn = 0; drawn < 2; ++drawn) {
    renderer->Render(frame, kWidth, kHeight);
    DrawOverlayFrame(*layer, *renderer, [&] { DebugPanel("counters", {.left = 0, .top = 0}, lines); });
    image = window->ReadBackBuffer();
    window->SwapBuffers();
  }
  // The panel's background and its text light the black sky at the top of the window.
  const auto brightness = [&](int x, int y) {
    const std::uint8_t* pixel = &image.rgba[(static_cast<std::size_t>(y) * kWidth + x) * 4];
    return pixel[0] + pixel[1] + pixel[2];
  };
  EXPECT_GT(brightness(4, 8), 10) << "the panel is drawn at the top left corner";
  EXPECT_EQ(brightness(kWidth - 4, 8), 0) << "and only as wide as its lines";
}

}  // namespace
}  // namespace engine::render
