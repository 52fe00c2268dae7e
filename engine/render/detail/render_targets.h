// Off-screen targets: the scene target (used when the frame is scaled or multisampled) and the
// shadow map. Both are made lazily, at the size and sample count the current quality asks for.
#pragma once

#include "engine/render/detail/gl_program.h"

namespace engine::render::detail {

class SceneTarget {
 public:
  // Makes the target fit `width` x `height` with `samples` (0: single-sampled). False (logged)
  // when the driver cannot make it; the caller then draws straight into the window.
  bool Ensure(int width, int height, int samples);
  void Release();

  GLuint Framebuffer() const { return framebuffer.Get(); }

  // Draws the target over `rows` rows of the window framebuffer from row `bottom` up, the whole
  // width (resolving the samples and scaling with a filter on the way), and leaves that
  // framebuffer bound. A full-screen triangle rather than glBlitFramebuffer: on llvmpipe a blit
  // costs several times as much as the draw. Returns the draw calls made.
  int Present(int windowWidth, int bottom, int rows);

 private:
  bool MakePrograms();

  int width = 0;
  int height = 0;
  int samples = 0;
  detail::Framebuffer framebuffer;
  Texture colour;  // GL_TEXTURE_2D, or GL_TEXTURE_2D_MULTISAMPLE when samples > 0
  Renderbuffer depth;
  Program present;  // filtered copy of a single-sampled target
  Program resolve;  // average of a multisampled target's samples
  VertexArray emptyVertexArray;
};

class ShadowTarget {
 public:
  // A square depth texture that compares on lookup; false (logged) when the driver refuses it.
  bool Ensure(int size);
  void Release();

  GLuint Framebuffer() const { return framebuffer.Get(); }
  GLuint DepthTexture() const { return depth.Get(); }
  int Size() const { return size; }

 private:
  int size = 0;
  detail::Framebuffer framebuffer;
  Texture depth;
};

}  // namespace engine::render::detail
