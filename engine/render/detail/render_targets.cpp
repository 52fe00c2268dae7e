/*
 * Allocates the GL textures and buffers a frame can be drawn into and puts their pictures back on
 * the window. A scene goes through Ensure, the caller's drawing, then Present; a finished window
 * picture can be read back with TakeWindow or Take and shown again later. Each target keeps the
 * size it was made for, zero when empty, and remakes its storage only when asked for another. The
 * copies to the window share one CopyPrograms, whose programs and vertex array are built on first
 * use.
 */
#include "engine/render/detail/render_targets.h"

#include "engine/core/log.h"
#include "engine/render/detail/shaders.h"

namespace engine::render::detail {
namespace {

Renderbuffer MakeStorage(GLenum format, int width, int height) {
  Renderbuffer buffer = MakeRenderbuffer();
  glBindRenderbuffer(GL_RENDERBUFFER, buffer.Get());
  glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
  return buffer;
}

// Checks whichever framebuffer is bound, so it must run before anything else is bound. Framebuffer
// 0 is bound again on success and failure alike.
bool Complete(const char* what) {
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status == GL_FRAMEBUFFER_COMPLETE) return true;
  log::Error("RENDER", what, " framebuffer incomplete (status 0x", std::hex, status, "), drawing without it");
  return false;
}

}  // namespace

// The flag is set whether or not the build worked, so a rejected program is not compiled again on
// every frame; callers test the returned program for emptiness.
const Program& CopyPrograms::Plain() {
  if (!plainTried) plain = Program::Build("present", shaders::kPresentVertex, shaders::kPresentFragment);
  plainTried = true;
  return plain;
}

const Program& CopyPrograms::SmoothEdges() {
  if (!smoothTried)
    smooth = Program::Build("smooth edges", shaders::kPresentVertex, shaders::kSmoothEdgesFragment);
  smoothTried = true;
  return smooth;
}

// A core profile refuses to draw with no vertex array bound, even when the shader reads no
// attributes. It stays bound on return.
void CopyPrograms::BindEmptyVertexArray() {
  if (!emptyVertexArray) emptyVertexArray = MakeVertexArray();
  glBindVertexArray(emptyVertexArray.Get());
}

// The size is recorded only after the completeness check, so a failure at any step leaves the
// target empty with size 0 and the next call starts afresh.
bool SceneTarget::Ensure(int w, int h) {
  if (framebuffer && w == width && h == height) return true;
  Release();
  if (!copies.Plain()) return false;
  colour = MakeTexture();
  glBindTexture(GL_TEXTURE_2D, colour.Get());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  depth = MakeStorage(GL_DEPTH_COMPONENT24, w, h);
  framebuffer = MakeFramebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.Get());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour.Get(), 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth.Get());
  if (!Complete("scene")) {
    Release();
    return false;
  }
  width = w;
  height = h;
  return true;
}

void SceneTarget::Release() {
  framebuffer.Reset();
  colour.Reset();
  depth.Reset();
  width = height = 0;
}

int SceneTarget::Present(int windowWidth, int windowHeight, bool smooth) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, windowWidth, windowHeight);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glActiveTexture(GL_TEXTURE0);
  // ShowCopy leaves the texture on nearest filtering, so linear has to be set again before a
  // scaled draw.
  Filter(GL_LINEAR);
  // Without the smoothing program the frame is shown as drawn.
  const bool smoothed = smooth && copies.SmoothEdges();
  const Program& program = smoothed ? copies.SmoothEdges() : copies.Plain();
  program.Use();
  program.Set("image", 0);
  // The size of one texel in texture coordinates, taken from the target and not the window: 1280 x
  // 720 gives about 0.00078 x 0.00139.
  if (smoothed)
    program.Set("texel", glm::vec2(1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height)));
  glBindTexture(GL_TEXTURE_2D, colour.Get());
  copies.BindEmptyVertexArray();
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindTexture(GL_TEXTURE_2D, 0);
  return 1;
}

// The copy cannot scale, hence the demand for equal sizes: a 640 x 360 target under a 1280 x 720
// window returns false, and KeepPicture then falls back to PictureCopy.
bool SceneTarget::TakeWindow(int windowWidth, int windowHeight) {
  if (!framebuffer || windowWidth != width || windowHeight != height) return false;
  // The window must be the read framebuffer here; with the target's own still bound, the texture
  // would be both source and destination, which GL leaves undefined.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, colour.Get());
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
  glBindTexture(GL_TEXTURE_2D, 0);
  return true;
}

// Checks nothing itself: it relies on an earlier successful TakeWindow and on a window still of
// the stored size, which ShowKept compares first.
void SceneTarget::ShowCopy() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glActiveTexture(GL_TEXTURE0);
  // Shown pixel for pixel: the nearest texel is the exact one.
  Filter(GL_NEAREST);
  const Program& program = copies.Plain();
  program.Use();
  program.Set("image", 0);
  copies.BindEmptyVertexArray();
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindVertexArray(0);
}

// Leaves the colour bound on the active texture unit; ShowCopy draws from that binding, so unit 0
// must be selected before the call.
void SceneTarget::Filter(GLint filter) {
  glBindTexture(GL_TEXTURE_2D, colour.Get());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

// Storage is reused while the size stays the same, so repeated calls cost only the copy. The
// caller binds the framebuffer to read from.
bool PictureCopy::Take(int w, int h) {
  if (!copies.Plain()) return false;
  if (!colour || w != width || h != height) {
    colour = MakeTexture();
    glBindTexture(GL_TEXTURE_2D, colour.Get());
    glTexImage2D(GL_TEXTURE_2D, 0, gl::kWindowCopyFormat, w, h, 0, gl::kWindowCopyChannels, GL_UNSIGNED_BYTE,
                 nullptr);
    // Shown pixel for pixel: the nearest texel is the exact one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    width = w;
    height = h;
  }
  glBindTexture(GL_TEXTURE_2D, colour.Get());
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, h);
  glBindTexture(GL_TEXTURE_2D, 0);
  return true;
}

void PictureCopy::Release() {
  colour.Reset();
  width = height = 0;
}

// Needs no check of the program: a texture exists only after Take found the program usable.
bool PictureCopy::Show(int w, int h) {
  if (!colour || w != width || h != height) return false;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, w, h);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glActiveTexture(GL_TEXTURE0);
  const Program& present = copies.Plain();
  present.Use();
  present.Set("image", 0);
  glBindTexture(GL_TEXTURE_2D, colour.Get());
  copies.BindEmptyVertexArray();
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindVertexArray(0);
  return true;
}

bool ShadowTarget::Ensure(int s) {
  if (framebuffer && s == size) return true;
  Release();
  depth = MakeTexture();
  glBindTexture(GL_TEXTURE_2D, depth.Get());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, s, s, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  // With comparison on, linear filtering lets the driver blend the results of neighbouring
  // comparisons, which softens shadow edges.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Outside the map is lit.
  const float white[] = {1, 1, 1, 1};
  // The border reads as depth 1, the farthest value, so a reference of 0.7 passes the
  // less-or-equal test there.
  gl::ClampToBorder(GL_TEXTURE_2D, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  // A lookup yields 1 where the reference is no farther than the stored depth: against 0.5, a
  // reference of 0.4 is lit and 0.6 is in shadow.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  framebuffer = MakeFramebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.Get());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth.Get(), 0);
  const GLenum none = GL_NONE;
  // There is no colour attachment, so drawing and reading colour are both turned off; otherwise
  // some GL versions report the framebuffer incomplete.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (!Complete("shadow")) {
    Release();
    return false;
  }
  size = s;
  return true;
}

// Zeroing the size along with the handles keeps Size() from reporting a map that is gone.
void ShadowTarget::Release() {
  framebuffer.Reset();
  depth.Reset();
  size = 0;
}

}  // namespace engine::render::detail
