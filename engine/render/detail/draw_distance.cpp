/*
 * Copies a frame's view settings without its items, then shortens the far plane and fits the fog
 * to it.
 */
#include "engine/render/detail/draw_distance.h"

#include <algorithm>
#include <cmath>

namespace engine::render::detail {

Frame WithinDrawDistance(const Frame& frame, float drawDistance) {
  Frame seen;
  seen.camera = frame.camera;
  seen.light = frame.light;
  seen.ambient = frame.ambient;
  seen.fog = frame.fog;
  seen.sky = frame.sky;
  seen.groundHeight = frame.groundHeight;
  if (drawDistance <= 0 || drawDistance >= frame.camera.farPlane) return seen;
  // Kept at twice the near plane or more, since the projection needs far > near.
  seen.camera.farPlane = std::max(drawDistance, frame.camera.nearPlane * 2);
  // Exponential-squared fog: 1 - exp(-(density d)^2) = share at distance d.
  const float density = std::sqrt(-std::log(1.0f - kFogAtDrawDistance)) / seen.camera.farPlane;
  // For a far plane of 100, sqrt(-ln 0.1) / 100 gives about 0.0152.
  seen.fog.density = std::max(frame.fog.density, density);
  return seen;
}

}  // namespace engine::render::detail
