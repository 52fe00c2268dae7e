// Off-screen targets: the scene target (used when the frame is scaled or its edges are smoothed)
// and the shadow map. Both are made lazily, at the size the current quality asks for.
#pragma once

#include "engine/render/detail/gl_program.h"

namespace engine::render::detail {

// The full-screen copies the scene target and the kept picture draw with, shared by both and each
// built the first time it is asked for (a software driver keeps a megabyte or more per program).
class CopyPrograms {
 public:
  // A filtered copy; empty (logged) when the driver rejects it.
  const Program& Plain();
  // The copy with its edges smoothed (shaders.h); empty (logged) when the driver rejects it.
  const Program& SmoothEdges();
  // Binds the vertex array a full-screen triangle is drawn from (it has no attributes).
  void BindEmptyVertexArray();

 private:
  Program plain, smooth;
  bool plainTried = false, smoothTried = false;
  VertexArray emptyVertexArray;
};

class SceneTarget {
 public:
  explicit SceneTarget(CopyPrograms& programs) : copies(programs) {}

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

  // Copies the window's picture into the colour, when they are of one size (false otherwise), so
  // ShowCopy can show that picture again, pixel for pixel, until the next frame is drawn here.
  bool TakeWindow(int windowWidth, int windowHeight);
  void ShowCopy();

 private:
  void Filter(GLint filter);  // binds the colour with that filter

  CopyPrograms& copies;
  int width = 0;
  int height = 0;
  detail::Framebuffer framebuffer;
  Texture colour;
  Renderbuffer depth;
};

// A copy of the window's picture: one read of the back buffer into a texture, shown again with
// one full-screen draw.
class PictureCopy {
 public:
  explicit PictureCopy(CopyPrograms& programs) : copies(programs) {}

  // Copies the bound read framebuffer's `width` x `height` picture; false (logged) without the
  // program to show it.
  bool Take(int width, int height);
  void Release();
  // Draws the copy over the window framebuffer; false when it holds none of that size.
  bool Show(int width, int height);

 private:
  CopyPrograms& copies;
  int width = 0;
  int height = 0;
  Texture colour;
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
