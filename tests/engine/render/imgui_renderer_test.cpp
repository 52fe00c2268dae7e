#include "engine/render/detail/imgui_renderer.h"

#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdlib>

#include "engine/render/detail/imgui_layer.h"
#include "gl_fixture.h"

namespace engine::render::detail {
namespace {

class ImGuiRendererTest : public testing::GlTest {
 protected:
  // A UI frame of solid shapes, anti-aliased rims, text, a textured line and an image of the atlas
  // over a shape, clipped by a child window: every kind of run, in overlapping order.
  static void BuildFrame() {
    ImGui::SetNextWindowPos(ImVec2(4, 4));
    ImGui::SetNextWindowSize(ImVec2(kWidth - 8, kHeight - 8));
    ImGui::Begin("test", nullptr, ImGuiWindowFlags_NoDecoration);
    ImGui::Text("Solid and text");
    ImDrawList& list = *ImGui::GetWindowDrawList();
    list.AddCircleFilled(ImVec2(40, 70), 28, IM_COL32(220, 60, 40, 180));
    list.AddRectFilled(ImVec2(60, 50), ImVec2(150, 90), IM_COL32(40, 90, 200, 140), 8);
    list.AddLine(ImVec2(10, 100), ImVec2(150, 60), IM_COL32(255, 255, 255, 200), 1.5f);
    list.AddText(ImVec2(70, 60), IM_COL32(255, 255, 0, 255), "over");
    list.AddImage(ImGui::GetIO().Fonts->TexID, ImVec2(100, 92), ImVec2(140, 112));
    ImGui::End();
    ImGui::Render();
  }

  static platform::Image Drawn(void (*draw)(ImDrawData&)) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kWidth, kHeight);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.2f, 0.5f, 0.3f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw(*ImGui::GetDrawData());
    glDisable(GL_SCISSOR_TEST);
    return window->ReadBackBuffer();
  }
};

// The split into solid and textured runs is a cost saving only: the picture is the backend's.
TEST_F(ImGuiRendererTest, DrawsWhatTheBackendDraws) {
  auto layer = ImGuiLayer::Create(*window);
  ASSERT_TRUE(layer);
  layer->NewFrame();
  BuildFrame();
  const platform::Image expected = Drawn([](ImDrawData& data) { ImGui_ImplOpenGL3_RenderDrawData(&data); });
  static std::unique_ptr<ImGuiRenderer> renderer;
  renderer = ImGuiRenderer::Create();
  ASSERT_TRUE(renderer);
  const platform::Image actual = Drawn([](ImDrawData& data) {
    const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    renderer->Draw(data, atlas.TexID, atlas.TexUvWhitePixel);
  });
  EXPECT_GT(renderer->SolidRuns(), 0);
  EXPECT_GT(renderer->TexturedRuns(), 0);
  renderer.reset();
  window->SwapBuffers();

  ASSERT_EQ(actual.rgba.size(), expected.rgba.size());
  int differing = 0;
  for (std::size_t i = 0; i < actual.rgba.size(); ++i) {
    if (std::abs(actual.rgba[i] - expected.rgba[i]) > 1) ++differing;
  }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace engine::render::detail
