// The widget text faces: DejaVu Sans and DejaVu Sans Bold, baked into one ImGui font atlas at the
// pixel sizes the canvas asks for, so text is drawn at its own size and stays crisp at any window
// size. GL-free: the owner uploads the atlas pixels (font_texture.h) and tells the texture back.
//
// - Prepare bakes every size of the draw list's text that no baked size serves (a baked size
//   serves a request within 4% of it, at least half a pixel), rebuilding the whole atlas. Rebuilds
//   are spaced kRebuildGap frames apart so text whose size changes every frame cannot rebuild every
//   frame; in between the nearest baked size is scaled. Sizes unused for kForgetFrames frames are
//   dropped at the next rebuild, and at most kMaxSizesPerFace are kept per face.
// - A missing font file is logged once ("UI: ...") and ImGui's built-in font stands in.
// Lifetime: per RenderSystem. Main thread only; needs no ImGui context.
#pragma once

#include <imgui.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/ui.h"

namespace engine::render::detail {

class WidgetFonts {
 public:
  static constexpr int kRebuildGap = 10;
  static constexpr int kForgetFrames = 600;
  static constexpr std::size_t kMaxSizesPerFace = 16;
  static constexpr float kMinPixels = 6;
  static constexpr float kMaxPixels = 240;

  WidgetFonts();
  ~WidgetFonts();
  WidgetFonts(const WidgetFonts&) = delete;
  WidgetFonts& operator=(const WidgetFonts&) = delete;

  // Counts one frame and bakes what `commands` need; true when the atlas was rebuilt and its
  // pixels must be uploaded again (SetTexture) before drawing.
  bool Prepare(const std::vector<DrawCommand>& commands);

  // The baked face closest to `pixelSize` of that weight; nullptr before anything was baked.
  const ImFont* Find(float pixelSize, bool bold) const;
  // One alpha byte per texel, `width` x `height`, from the last bake until ReleasePixels; null
  // before the first bake and once released.
  const unsigned char* Pixels(int& width, int& height) const;
  // Frees the atlas pixels once they are uploaded; the baked faces stay usable.
  void ReleasePixels();
  void SetTexture(ImTextureID texture) { atlas.TexID = texture; }
  ImTextureID Texture() const { return atlas.TexID; }
  std::size_t BakedCount() const { return baked.size(); }

 private:
  struct Baked {
    int pixels = 0;
    bool bold = false;
    ImFont* font = nullptr;  // owned by the atlas; renewed by each rebuild
    std::uint64_t lastUsed = 0;
  };

  Baked* Serving(float pixelSize, bool bold);
  void Rebuild(const std::vector<Baked>& wanted);
  ImFont* AddFace(int pixels, bool bold);

  ImFontAtlas atlas;
  std::vector<Baked> baked;
  std::vector<unsigned char> regular;  // the font files, read once
  std::vector<unsigned char> bold;
  std::uint64_t frame = 0;
  std::uint64_t lastRebuild = 0;
};

}  // namespace engine::render::detail
