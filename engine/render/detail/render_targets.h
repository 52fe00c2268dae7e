// Off-screen targets: the scene target (used when the frame is scaled or its edges are smoothed)
// and the shadow map. Both are made lazily, at the size the current quality asks for.
#pragma once

#include "engine/render/detail/gl_program.h"

namespace engine::render::detail {

class SceneTarget {
 public:
  // Makes the target fit `width` x `height`. False (logged) when the driver cannot make it; the
  // caller then draws straight into the window.
  bool Ensure(int width, int height);
  void Release();

  GLuint Framebuffer() const { return framebuffer.Get(); }

  // Draws the target over the whole window framebuffer (scaling with a filter, and smoothing its
  // edges when asked) and leaves that framebuffer bound. A full-screen triangle rather than
  // glBlitFramebuffer: on llvmpipe a blit costs several times as much as the draw. Returns the
  // draw calls made.
  int Present(int windowWidth, int windowHeight, bool smoothEdges);

 private:
  bool MakePrograms();

  int width = 0;
  int height = 0;
  detail::Framebuffer framebuffer;
  Texture colour;
  Renderbuffer depth;
  Program present;      // filtered copy
  Program smoothEdges;  // the copy with its edges smoothed (shaders.h)
  VertexArray emptyVertexArray;
};

// A copy of the window's picture: one read of the back buffer into a texture, shown again with
// one full-screen draw.
class PictureCopy {
 public:
  // Copies the bound read framebuffer's `width` x `height` picture; false (logged) without the
  // program to show it.
  bool Take(int width, int height);
  void Release();
  // Draws the copy over the window framebuffer; false when it holds none of that size.
  bool Show(int width, int height);

 private:
  int width = 0;
  int height = 0;
  Texture colour;
  Program present;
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
