// Draws Dear ImGui's draw data, in place of the OpenGL3 backend's RenderDrawData.
//
// Why: on a software rasteriser the backend's one shader, colour * texture, pays a filtered
// texture fetch for every pixel, and almost every pixel of the widget layer (panels, buttons,
// bars, the joystick, their anti-aliased rims) is a solid shape that samples the atlas's white
// texel. Each draw command is split into runs of consecutive triangles: a run whose triangles all
// use the white texel of `whiteTexture` is drawn with a colour-only shader, the rest (glyphs,
// textured lines, images) with colour * texture. The runs keep the list's order, so blending gives
// the picture the backend would have given (the white texel is opaque white: colour * 1).
//
// State: blending on (ImGui's separate alpha), scissor on, depth and culling off; it leaves the
// scissor on and its vertex array bound (Renderer::EndOverlay turns those off).
// Needs the GL context current; main thread only.
#pragma once

#include <imgui.h>

#include <memory>
#include <vector>

#include "engine/render/detail/gl_program.h"

namespace engine::render::detail {

class ImGuiRenderer {
 public:
  // nullptr (logged) when the driver rejects the shaders.
  static std::unique_ptr<ImGuiRenderer> Create();

  // `whiteTexture` and `whiteUv`: the atlas whose white texel solid shapes sample (io.Fonts).
  void Draw(const ImDrawData& data, ImTextureID whiteTexture, ImVec2 whiteUv);

  // What the last Draw issued.
  int SolidRuns() const { return solidRuns; }
  int TexturedRuns() const { return texturedRuns; }

 private:
  struct Run {
    unsigned first = 0;  // index into the command list's index buffer
    unsigned count = 0;
    bool solid = false;
  };

  ImGuiRenderer(Program solid, Program textured);
  void SetUpState(const ImDrawData& data, int framebufferWidth, int framebufferHeight);
  void SplitRuns(const ImDrawList& list, const ImDrawCmd& command, bool atlas, ImVec2 whiteUv);
  void DrawRuns(const ImDrawCmd& command);
  // Points the vertex array's attributes at `firstVertex` of the vertex buffer: the base vertex of
  // a draw where there are no base-vertex draws (gl_api.h).
  void PointAttributes(unsigned firstVertex);

  Program solid;
  Program textured;
  VertexArray vertexArray = MakeVertexArray();
  Buffer vertices = MakeBuffer();
  Buffer indices = MakeBuffer();
  unsigned pointedAt = 0;  // the vertex the attributes start at
  std::vector<Run> runs;   // per command; keeps its memory between frames
  int solidRuns = 0;
  int texturedRuns = 0;
};

}  // namespace engine::render::detail
