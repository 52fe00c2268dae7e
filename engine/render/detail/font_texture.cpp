/*
 * Copies a one-byte-per-texel atlas into a texture made on first use, as one red channel where the
 * swizzle works, else expanded to RGBA.
 */
#include "engine/render/detail/font_texture.h"

#include <cstdint>
#include <vector>

namespace engine::render::detail {

ImTextureID FontTexture::Upload(const unsigned char* alpha, int width, int height) {
  if (!texture) texture = MakeTexture();
  glBindTexture(GL_TEXTURE_2D, texture.Get());
  // Only level 0 is filled; GL's default minifying filter wants mipmaps and would leave the
  // texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (gl::SwizzleRedToAlpha(GL_TEXTURE_2D)) {
    GLint unpack = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
    // Rows are packed: at alignment 4 a 5-byte row would be read as 8 and skew the glyphs.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, alpha);
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpack);
  } else {
    std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4,
                                    255);
    // The colour stays white and only alpha is filled: texel 2 lands in byte 11.
    for (std::size_t i = 0; i < rgba.size() / 4; ++i) rgba[i * 4 + 3] = alpha[i];
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  return reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(texture.Get()));
}

}  // namespace engine::render::detail
