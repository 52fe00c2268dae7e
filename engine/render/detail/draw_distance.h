// A quality's draw distance: what lies beyond it is not drawn, and the fog thickens so that what
// lies at it is all but hidden (so nothing pops in or out with a hard edge).
#pragma once

#include "engine/render/render.h"

namespace engine::render::detail {

// The fog's share of the colour at the draw distance.
inline constexpr float kFogAtDrawDistance = 0.9f;

// `frame` without its items, seen to `drawDistance` world units: the camera's far plane is pulled
// in to it and the fog is made dense enough to reach kFogAtDrawDistance there. A distance of 0,
// or one beyond the far plane, leaves the camera and the fog as they are; denser fog is kept.
Frame WithinDrawDistance(const Frame& frame, float drawDistance);

}  // namespace engine::render::detail
