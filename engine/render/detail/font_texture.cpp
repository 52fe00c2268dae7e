/*
 * Uploads a one-byte-per-pixel alpha image to a GL texture and returns the texture's name as an
 * ImTextureID; a later call refills the texture already held.
 */
#include "engine/render/detail/font_texture.h"

#include <cstdint>

namespace engine::render::detail {

ImTextureID FontTexture::Upload(const unsigned char* alpha, int width, int height) {
  if (!texture) texture = MakeTexture();
  glBindTexture(GL_TEXTURE_2D, texture.Get());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampling yields (1, 1, 1, red): white, with the stored byte as alpha.
  const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
  GLint unpack = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
  // Rows are tightly packed; with an alignment of 4, a 5-pixel row would be read as 8 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, alpha);
  glPixelStorei(GL_UNPACK_ALIGNMENT, unpack);
  glBindTexture(GL_TEXTURE_2D, 0);
  return reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture.Get()));
}

}  // namespace engine::render::detail
