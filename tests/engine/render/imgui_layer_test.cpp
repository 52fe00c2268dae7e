/*
 * Tests the ImGui layer in a real window: the font size derived from the window's height, the stop
 * when a second layer is made while one lives, and a panel drawn over a rendered frame. The
 * drawing test keeps a fixed order: scene, NewFrame, widgets, then Render between BeginOverlay and
 * EndOverlay.
 */
#include "engine/render/detail/imgui_layer.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include "engine/render/render.h"
#include "gl_fixture.h"
#include "tests/support/death_test.h"

namespace engine::render::detail {
namespace {

TEST(ImGuiFont, FollowsTheWindowHeight) {
  // Both heights give a 36th of themselves; 100 would give less than 3, so the lower limit of 12
  // applies.
  EXPECT_EQ(FontSizeFor(720), 20);
  EXPECT_EQ(FontSizeFor(1440), 40);
  EXPECT_EQ(FontSizeFor(100), 12) << "never unreadably small";
}

class ImGuiLayerTest : public testing::GlTest {};
class ImGuiLayerDeathTest : public ::test::DeathTestOn<testing::GlTest> {};

// ImGui keeps one context; a second layer while one lives would take it over.
TEST_F(ImGuiLayerDeathTest, ASecondLayerWhileOneLivesStopsWithItsMessage) {
  const auto first = ImGuiLayer::Create(*window);
  ASSERT_TRUE(first);
  EXPECT_DEATH((void)ImGuiLayer::Create(*window), "another layer is still alive");
}

TEST_F(ImGuiLayerTest, DrawsAWindowOverTheFrame) {
  auto renderer = Renderer::Create(Quality::Low);
  auto layer = ImGuiLayer::Create(*window);
  ASSERT_TRUE(renderer && layer);
  EXPECT_EQ(layer->FontSize(), FontSizeFor(window->Height()));
  Frame frame;
  frame.sky = {{0, 0, 0}, {0, 0, 0}};
  frame.fog.density = 0;
  renderer->Render(frame, kWidth, kHeight);
  layer->NewFrame();
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(kWidth, kHeight));
  ImGui::Begin("test", nullptr, ImGuiWindowFlags_NoDecoration);
  ImGui::Text("hello");
  ImGui::End();
  renderer->BeginOverlay();
  layer->Render();
  renderer->EndOverlay();
  // Read before the swap, since the back buffer's contents are undefined after it.
  const platform::Image image = window->ReadBackBuffer();
  window->SwapBuffers();
  // ImGui's dark window background is not the black sky.
  const std::uint8_t* middle = &image.rgba[(static_cast<std::size_t>(kHeight / 2) * kWidth + kWidth / 2) * 4];
  EXPECT_GT(middle[0] + middle[1] + middle[2], 20);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace engine::render::detail
