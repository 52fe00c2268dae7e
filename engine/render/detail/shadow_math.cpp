#include "engine/render/detail/shadow_math.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::render::detail {
namespace {

// Casters this far beyond the covered sphere, towards the light, still cast into it (tall
// buildings behind the camera's view).
constexpr float kCasterReach = 60;

}  // namespace

ShadowFit FitShadow(const Camera& camera, glm::vec3 lightDirection, float distance, int mapSize) {
  const glm::vec3 towards = glm::normalize(lightDirection);
  const glm::vec3 forward = glm::normalize(camera.rotation * glm::vec3(0, 0, 1));
  const float radius = distance * 0.5f;
  const glm::vec3 centre = camera.position + forward * radius;
  const glm::vec3 up = std::abs(towards.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const float depth = radius + kCasterReach;
  const glm::mat4 view = glm::lookAtLH(centre - towards * depth, centre, up);
  glm::mat4 projection = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, depth + radius);
  // Move the box by less than a texel so the world origin falls on a texel corner.
  const glm::vec4 origin = projection * view * glm::vec4(0, 0, 0, 1);
  const glm::vec2 texels = glm::vec2(origin) * (static_cast<float>(mapSize) * 0.5f);
  const glm::vec2 snap = (glm::round(texels) - texels) * (2.0f / static_cast<float>(mapSize));
  projection[3].x += snap.x;
  projection[3].y += snap.y;
  // A view ray at about 50 degrees off the axis leaves the covered sphere at 0.64 of `distance`.
  return {projection * view, distance * 0.45f, distance * 0.6f};
}

}  // namespace engine::render::detail
