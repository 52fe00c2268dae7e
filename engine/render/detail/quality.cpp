// The quality presets. Low is drawn straight into the window at full resolution, so no pass ever
// reads back a picture drawn in the same frame (on a software rasteriser that read makes the
// game thread wait for the whole 3D frame); it is cheaper than Medium per pixel (fog per vertex,
// no blob shadows) and per item (a shorter draw distance behind denser fog, coarse meshes sooner, specks
// skipped), and it leaves out the surfaces that lie inside other boxes or under other ground
// planes, and the items wholly behind the largest boxes, which the depth test would hide but the
// rasteriser would still walk. Medium is the product's target
// (full resolution, lighting per vertex, blob shadows that cost one instanced draw, hidden surfaces
// trimmed as Low's, the blobs laid by the untrimmed items); High lights per pixel
// with a highlight, a real shadow map and 4x multisampling, the samples drawn in sixteen bands so they take a
// sixteenth of the memory (the busiest level stays under 150 MB; the driver's own code and the game's data
// take most of that). Each band culls to its own slice, so more bands cost little besides the seams'
// rounding, which moves a few edge pixels.
#include <cassert>

#include "engine/render/render.h"

namespace engine::render {
namespace {

// Down a city street the near blocks hide most of what lies farther; past 80 units the rest is
// the far skyline, which the fog all but fills, and every item in reach costs the game thread its
// culling and trimming before the rasteriser has work.
constexpr float kLowDrawDistance = 80;

constexpr QualitySettings kPresets[kQualityCount] = {
    // scale, msaa, bands, shadowMap, mapSize, shadowDistance, blobShadows, perPixelLighting,
    // coarse below, skip below, vertexFog, drawDistance, trimHiddenSurfaces
    {1.0f, 0, 1, false, 0, 0, false, false, 40, 2, true, kLowDrawDistance, true},
    {1.0f, 0, 1, false, 0, 0, true, false, 20, 0, false, 0, true},
    {1.0f, 4, 16, true, 1024, 100, false, true, 20, 0, false, 0, false},
};

}  // namespace

const QualitySettings& SettingsFor(Quality quality) {
  const auto index = static_cast<int>(quality);
  assert(index >= 0 && index < kQualityCount && "SettingsFor: not a quality level");
  return kPresets[index];
}

}  // namespace engine::render
