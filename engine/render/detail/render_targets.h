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

  GLuint Framebuffer() const { return draw.Get(); }
  int Width() const { return width; }
  int Height() const { return height; }

  // Shows the target in the window's framebuffer (resolving and upscaling as needed); leaves
  // the window's framebuffer bound.
  void Present(int windowWidth, int windowHeight) const;

 private:
  int width = 0;
  int height = 0;
  int samples = 0;
  detail::Framebuffer draw;
  Renderbuffer colour;
  Renderbuffer depth;
  // A multisampled target is resolved into this single-sampled one before it is shown.
  detail::Framebuffer resolve;
  Renderbuffer resolveColour;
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
