// View and projection math for a left-handed world (+X right, +Y up, +Z forward).
//
// The camera's local axes are kept as the view axes: view +Z points into the screen. glm's *LH
// projection maps that onto GL's clip space, so no axis is negated anywhere and a mesh keeps its
// winding order in every space (see mesh_builder.h for which winding faces the camera).
#include <cassert>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/render.h"

namespace engine::render {

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
  assert(glm::length(forward) > 0 && "LookRotation: forward must not be zero");
  const glm::vec3 f = glm::normalize(forward);
  const glm::vec3 side = glm::cross(up, f);
  assert(glm::length(side) > 1e-6f && "LookRotation: forward must not be parallel to up");
  const glm::vec3 r = glm::normalize(side);
  const glm::vec3 u = glm::cross(f, r);
  return glm::quat_cast(glm::mat3(r, u, f));
}

Camera LookAt(glm::vec3 position, glm::vec3 target, float fovYDegrees) {
  Camera camera;
  camera.position = position;
  camera.rotation = LookRotation(target - position);
  camera.fovYDegrees = fovYDegrees;
  return camera;
}

glm::mat4 ViewMatrix(const Camera& camera) {
  // The inverse of the camera's rigid transform: the transposed rotation, then minus the position.
  const glm::mat3 toWorld = glm::mat3_cast(glm::normalize(camera.rotation));
  const glm::mat3 toView = glm::transpose(toWorld);
  glm::mat4 view(toView);
  view[3] = glm::vec4(-(toView * camera.position), 1);
  return view;
}

glm::mat4 ProjectionMatrix(const Camera& camera, float aspect) {
  assert(aspect > 0 && camera.nearPlane > 0 && camera.farPlane > camera.nearPlane &&
         "ProjectionMatrix: needs a positive aspect and 0 < near < far");
  return glm::perspectiveLH_NO(glm::radians(camera.fovYDegrees), aspect, camera.nearPlane, camera.farPlane);
}

glm::vec3 WorldToViewport(const Camera& camera, glm::vec3 world, glm::vec2 viewportSize) {
  const glm::vec4 view = ViewMatrix(camera) * glm::vec4(world, 1);
  const glm::vec4 clip = ProjectionMatrix(camera, viewportSize.x / viewportSize.y) * view;
  if (clip.w <= 0) return {0, 0, view.z};
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  return {(ndc.x * 0.5f + 0.5f) * viewportSize.x, (0.5f - ndc.y * 0.5f) * viewportSize.y, view.z};
}

}  // namespace engine::render
