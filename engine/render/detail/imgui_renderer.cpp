/*
 * Draws a frame of ImGui output with two shader programs, one that only passes the vertex colour
 * through and one that multiplies it by a texture sample. For every command list, Draw uploads the
 * vertices and indices into one shared pair of buffers, then goes through the commands in order.
 * SplitRuns cuts a command into runs by comparing vertex uvs on the CPU, and DrawRuns issues one
 * draw call per run, so DrawRuns relies on the runs left by the SplitRuns call just before it.
 * SetUpState has to come first, because it binds the vertex array through which the index uploads
 * and draws go.
 */
#include "engine/render/detail/imgui_renderer.h"

#include <cstddef>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"

namespace engine::render::detail {
namespace {

// Locations 0, 1 and 2 must match the attributes that PointAttributes sets up.
const char* const kVertex = R"(
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 tint;
uniform mat4 projection;
out vec2 texel;
out vec4 colour;
void main() {
  texel = uv;
  colour = tint;
  gl_Position = projection * vec4(position, 0.0, 1.0);
}
)";

const char* const kSolidFragment = R"(
in vec4 colour;
out vec4 result;
void main() { result = colour; }
)";

const char* const kTexturedFragment = R"(
in vec2 texel;
in vec4 colour;
out vec4 result;
uniform sampler2D image;
void main() { result = colour * texture(image, texel); }
)";

constexpr GLenum kIndexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;

const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Exact float equality is enough: ImGui copies the atlas's white uv unchanged into the vertices of
// solid shapes.
bool IsWhite(const ImDrawVert& vertex, ImVec2 whiteUv) {
  return vertex.uv.x == whiteUv.x && vertex.uv.y == whiteUv.y;
}

}  // namespace

std::unique_ptr<ImGuiRenderer> ImGuiRenderer::Create() {
  Program solid = Program::Build("widgets solid", kVertex, kSolidFragment);
  Program textured = Program::Build("widgets textured", kVertex, kTexturedFragment);
  if (!solid || !textured) {
    log::Error("UI", "the widget shaders do not build; widgets are not drawn");
    return nullptr;
  }
  return std::unique_ptr<ImGuiRenderer>(new ImGuiRenderer(std::move(solid), std::move(textured)));
}

ImGuiRenderer::ImGuiRenderer(Program s, Program t) : solid(std::move(s)), textured(std::move(t)) {
  glBindVertexArray(vertexArray.Get());
  glBindBuffer(GL_ARRAY_BUFFER, vertices.Get());
  // The vertex array records this binding, so Draw can upload indices without binding the buffer
  // again.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices.Get());
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  PointAttributes(0);
  glBindVertexArray(0);
}

// Needs the vertex array and the vertex buffer bound. With ImGui's default 20-byte vertex,
// firstVertex 100 gives base 2000, so uv starts at byte 2008 and colour at 2016.
void ImGuiRenderer::PointAttributes(unsigned firstVertex) {
  const std::size_t base = firstVertex * sizeof(ImDrawVert);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                        Offset(base + offsetof(ImDrawVert, pos)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                        Offset(base + offsetof(ImDrawVert, uv)));
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                        Offset(base + offsetof(ImDrawVert, col)));
  pointedAt = firstVertex;
}

void ImGuiRenderer::SetUpState(const ImDrawData& data, int framebufferWidth, int framebufferHeight) {
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Alpha has its own factors so that coverage accumulates: 0.5 drawn over 0.5 gives 0.5 + 0.5 *
  // 0.5 = 0.75, where the colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_SCISSOR_TEST);
  glViewport(0, 0, framebufferWidth, framebufferHeight);
  // ImGui's y grows downwards from DisplayPos.
  const float left = data.DisplayPos.x, right = data.DisplayPos.x + data.DisplaySize.x;
  const float top = data.DisplayPos.y, bottom = data.DisplayPos.y + data.DisplaySize.y;
  const glm::mat4 projection = glm::ortho(left, right, bottom, top);
  solid.Use();
  solid.Set("projection", projection);
  textured.Use();
  textured.Set("projection", projection);
  textured.Set("image", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vertexArray.Get());
}

// Example: IdxOffset 300 and four triangles solid, solid, textured, solid give the runs {300, 6},
// {306, 3}, {309, 3}. Equal neighbours merge, but runs are never reordered.
void ImGuiRenderer::SplitRuns(const ImDrawList& list, const ImDrawCmd& command, bool atlas, ImVec2 whiteUv) {
  runs.clear();
  const ImDrawIdx* index = list.IdxBuffer.Data + command.IdxOffset;
  const ImDrawVert* vertex = list.VtxBuffer.Data + command.VtxOffset;
  for (unsigned i = 0; i + 2 < command.ElemCount; i += 3) {
    // All three corners must match, since one differing uv makes the interpolated samples leave
    // the white texel. In another texture the same uv means nothing special, hence `atlas`.
    const bool isSolid = atlas && IsWhite(vertex[index[i]], whiteUv) &&
                         IsWhite(vertex[index[i + 1]], whiteUv) && IsWhite(vertex[index[i + 2]], whiteUv);
    if (!runs.empty() && runs.back().solid == isSolid) {
      runs.back().count += 3;
    } else {
      runs.push_back({command.IdxOffset + i, 3, isSolid});
    }
  }
}

void ImGuiRenderer::DrawRuns(const ImDrawCmd& command) {
  const Program* inUse = nullptr;
  const auto baseVertex = static_cast<GLint>(command.VtxOffset);
  for (const Run& run : runs) {
    const Program& program = run.solid ? solid : textured;
    if (&program != inUse) {
      program.Use();
      inUse = &program;
    }
    ++(run.solid ? solidRuns : texturedRuns);
    const GLsizei count = static_cast<GLsizei>(run.count);
    const void* first = Offset(run.first * sizeof(ImDrawIdx));
    // On success the attributes stay at vertex 0, as the base is added by the draw itself.
    // Otherwise they are moved to the command's first vertex, once for all its runs.
    if (gl::DrawElementsBaseVertex(GL_TRIANGLES, count, kIndexType, first, baseVertex)) continue;
    if (pointedAt != command.VtxOffset) PointAttributes(command.VtxOffset);
    glDrawElements(GL_TRIANGLES, count, kIndexType, first);
  }
}

void ImGuiRenderer::Draw(const ImDrawData& data, ImTextureID whiteTexture, ImVec2 whiteUv) {
  // Reset before the early return, so a zero-sized display reports no runs.
  solidRuns = texturedRuns = 0;
  const ImVec2 scale = data.FramebufferScale;
  const int width = static_cast<int>(data.DisplaySize.x * scale.x);
  const int height = static_cast<int>(data.DisplaySize.y * scale.y);
  if (width <= 0 || height <= 0) return;
  SetUpState(data, width, height);
  for (int n = 0; n < data.CmdListsCount; ++n) {
    const ImDrawList& list = *data.CmdLists[n];
    glBindBuffer(GL_ARRAY_BUFFER, vertices.Get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size) * sizeof(ImDrawVert),
                 list.VtxBuffer.Data, GL_STREAM_DRAW);
    // The previous list may have left the attributes at a later vertex, which would shift this
    // list's draws.
    if (pointedAt != 0) PointAttributes(0);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.IdxBuffer.Size) * sizeof(ImDrawIdx),
                 list.IdxBuffer.Data, GL_STREAM_DRAW);
    for (const ImDrawCmd& command : list.CmdBuffer) {
      if (command.UserCallback) {
        // This value is a marker, not a callable function, so it must be caught before the call
        // below.
        if (command.UserCallback == ImDrawCallback_ResetRenderState) {
          SetUpState(data, width, height);
        } else {
          command.UserCallback(&list, &command);
        }
        continue;
      }
      // The clip rectangle in framebuffer pixels; GL's scissor counts rows from the bottom.
      const float x0 = (command.ClipRect.x - data.DisplayPos.x) * scale.x;
      const float y0 = (command.ClipRect.y - data.DisplayPos.y) * scale.y;
      const float x1 = (command.ClipRect.z - data.DisplayPos.x) * scale.x;
      const float y1 = (command.ClipRect.w - data.DisplayPos.y) * scale.y;
      // An empty clip shows nothing, and glScissor rejects negative sizes.
      if (x1 <= x0 || y1 <= y0) continue;
      // Example: at height 720, a clip from y 100 to 150 becomes a scissor box starting at row
      // 570, 50 rows high.
      glScissor(static_cast<GLint>(x0), static_cast<GLint>(static_cast<float>(height) - y1),
                static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
      glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::intptr_t>(command.GetTexID())));
      SplitRuns(list, command, command.GetTexID() == whiteTexture, whiteUv);
      DrawRuns(command);
    }
  }
}

}  // namespace engine::render::detail
