// The quality presets. Low trades resolution for speed on a software rasteriser; Medium is the
// product's target (full resolution, lighting per vertex, blob shadows that cost one instanced
// draw); High lights per pixel with a highlight, a real shadow map and 4x multisampling, the
// samples drawn in four bands so they take a quarter of the memory (the frame stays under 150 MB).
#include <cassert>

#include "engine/render/render.h"

namespace engine::render {
namespace {

constexpr QualitySettings kPresets[kQualityCount] = {
    // scale, msaa, bands, shadowMap, mapSize, shadowDistance, blobShadows, perPixelLighting, coarse below
    {0.7f, 0, 1, false, 0, 0, false, false, 40},
    {1.0f, 0, 1, false, 0, 0, true, false, 20},
    {1.0f, 4, 4, true, 1024, 100, false, true, 20},
};

}  // namespace

const QualitySettings& SettingsFor(Quality quality) {
  const auto index = static_cast<int>(quality);
  assert(index >= 0 && index < kQualityCount && "SettingsFor: not a quality level");
  return kPresets[index];
}

}  // namespace engine::render
