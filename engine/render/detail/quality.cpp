// The quality presets. Low is drawn straight into the window at full resolution, so no pass ever
// reads back a picture drawn in the same frame (on a software rasteriser that read makes the
// game thread wait for the whole 3D frame); it is cheaper than Medium per pixel (fog per vertex,
// no blob shadows) and per item (a shorter draw distance behind denser fog, coarse meshes sooner, specks
// skipped), and it leaves out the surfaces that lie inside other boxes or under other ground
// planes, and the items wholly behind the largest boxes, which the depth test would hide but the
// rasteriser would still walk. Medium is the product's target
// (full resolution, lighting per vertex, blob shadows that cost one instanced draw, hidden surfaces
// trimmed as Low's, the blobs laid by the untrimmed items); High lights per pixel
// with a highlight, a real shadow map and smoothed edges: the frame goes through one off-screen
// target and a filter that blends across the edges it finds. Multisampling would cost a software
// rasteriser each sample's coverage and depth, and its memory (four samples at 720p, colour and
// depth, take about 30 MB; the busiest level stays under 150 MB, most of it the driver's code and
// the game's data).
#include <cassert>

#include "engine/render/render.h"

namespace engine::render {
namespace {

// Down a city street the near blocks hide most of what lies farther; past 80 units the rest is
// the far skyline, which the fog all but fills, and every item in reach costs the game thread its
// culling and trimming before the rasteriser has work.
constexpr float kLowDrawDistance = 80;

constexpr QualitySettings kPresets[kQualityCount] = {
    // scale, smoothEdges, shadowMap, mapSize, shadowDistance, blobShadows, perPixelLighting,
    // coarse below, skip below, vertexFog, drawDistance, trimHiddenSurfaces
    {1.0f, false, false, 0, 0, false, false, 40, 2, true, kLowDrawDistance, true},
    {1.0f, false, false, 0, 0, true, false, 20, 0, false, 0, true},
    {1.0f, true, true, 1024, 100, false, true, 20, 0, false, 0, false},
};

}  // namespace

const QualitySettings& SettingsFor(Quality quality) {
  const auto index = static_cast<int>(quality);
  assert(index >= 0 && index < kQualityCount && "SettingsFor: not a quality level");
  return kPresets[index];
}

}  // namespace engine::render
