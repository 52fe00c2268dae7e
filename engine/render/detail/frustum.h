// A convex view volume as six planes, for culling items by their bounding spheres.
#pragma once

#include <array>
#include <glm/glm.hpp>

namespace engine::render::detail {

class Frustum {
 public:
  // The volume that `viewProjection` maps into GL's clip cube.
  static Frustum FromMatrix(const glm::mat4& viewProjection);
  // Everything passes (used when there is nothing to cull against).
  static Frustum Everything();

  // False only when the sphere lies wholly outside; a sphere near a corner may pass.
  bool Touches(glm::vec3 centre, float radius) const;

 private:
  std::array<glm::vec4, 6> planes{};  // inside: dot(plane.xyz, p) + plane.w >= 0, xyz unit length
};

}  // namespace engine::render::detail
