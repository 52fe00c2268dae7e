#include "engine/render/detail/render_targets.h"

#include "engine/core/log.h"

namespace engine::render::detail {
namespace {

Renderbuffer MakeStorage(GLenum format, int width, int height, int samples) {
  Renderbuffer buffer = MakeRenderbuffer();
  glBindRenderbuffer(GL_RENDERBUFFER, buffer.Get());
  if (samples > 0) {
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
  } else {
    glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
  }
  return buffer;
}

bool Complete(const char* what) {
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status == GL_FRAMEBUFFER_COMPLETE) return true;
  log::Error("RENDER", what, " framebuffer incomplete (status 0x", std::hex, status, "), drawing without it");
  return false;
}

}  // namespace

bool SceneTarget::Ensure(int w, int h, int s) {
  if (draw && w == width && h == height && s == samples) return true;
  Release();
  draw = MakeFramebuffer();
  colour = MakeStorage(GL_RGBA8, w, h, s);
  depth = MakeStorage(GL_DEPTH24_STENCIL8, w, h, s);
  glBindFramebuffer(GL_FRAMEBUFFER, draw.Get());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour.Get());
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth.Get());
  if (!Complete("scene")) {
    Release();
    return false;
  }
  if (s > 0) {
    resolve = MakeFramebuffer();
    resolveColour = MakeStorage(GL_RGBA8, w, h, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, resolve.Get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColour.Get());
    if (!Complete("resolve")) {
      Release();
      return false;
    }
  }
  width = w;
  height = h;
  samples = s;
  return true;
}

void SceneTarget::Release() {
  draw.Reset();
  colour.Reset();
  depth.Reset();
  resolve.Reset();
  resolveColour.Reset();
  width = height = samples = 0;
}

void SceneTarget::Present(int windowWidth, int windowHeight) const {
  GLuint source = draw.Get();
  const bool sameSize = width == windowWidth && height == windowHeight;
  // Resolving straight into the window would need its format to match ours exactly; going
  // through a target of our own format always works.
  if (samples > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve.Get());
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    source = resolve.Get();
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width, height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                    sameSize ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool ShadowTarget::Ensure(int s) {
  if (framebuffer && s == size) return true;
  Release();
  depth = MakeTexture();
  glBindTexture(GL_TEXTURE_2D, depth.Get());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, s, s, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Outside the map is lit.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  const float white[] = {1, 1, 1, 1};
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
  framebuffer = MakeFramebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.Get());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth.Get(), 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  if (!Complete("shadow")) {
    Release();
    return false;
  }
  size = s;
  return true;
}

void ShadowTarget::Release() {
  framebuffer.Reset();
  depth.Reset();
  size = 0;
}

}  // namespace engine::render::detail
