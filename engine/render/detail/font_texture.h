// The widget font atlas on the GPU: a one-channel texture sampled as white with the atlas's alpha,
// which is what ImGui's shader multiplies its vertex colours by.
#pragma once

#include <imgui.h>

#include "engine/render/detail/gl_program.h"

namespace engine::render::detail {

class FontTexture {
 public:
  // Replaces the texture's pixels (one alpha byte per texel); returns the id ImGui draws with.
  ImTextureID Upload(const unsigned char* alpha, int width, int height);

 private:
  Texture texture;
};

}  // namespace engine::render::detail
