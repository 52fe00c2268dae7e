#include "engine/render/detail/frustum.h"

namespace engine::render::detail {

Frustum Frustum::FromMatrix(const glm::mat4& m) {
  // Each clip plane is the fourth row of the matrix plus or minus one of the first three.
  const glm::vec4 row[4] = {{m[0][0], m[1][0], m[2][0], m[3][0]},
                            {m[0][1], m[1][1], m[2][1], m[3][1]},
                            {m[0][2], m[1][2], m[2][2], m[3][2]},
                            {m[0][3], m[1][3], m[2][3], m[3][3]}};
  Frustum frustum;
  for (int axis = 0; axis < 3; ++axis) {
    frustum.planes[axis * 2] = row[3] + row[axis];
    frustum.planes[axis * 2 + 1] = row[3] - row[axis];
  }
  for (glm::vec4& plane : frustum.planes) plane /= glm::length(glm::vec3(plane));
  return frustum;
}

Frustum Frustum::Everything() {
  Frustum frustum;
  for (glm::vec4& plane : frustum.planes) plane = {0, 0, 0, 1};
  return frustum;
}

bool Frustum::Touches(glm::vec3 centre, float radius) const {
  for (const glm::vec4& plane : planes) {
    if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
  }
  return true;
}

}  // namespace engine::render::detail
