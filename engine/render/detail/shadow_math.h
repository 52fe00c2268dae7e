// Fitting the directional light's shadow map around the camera.
#pragma once

#include "engine/render/render.h"

namespace engine::render::detail {

struct ShadowFit {
  glm::mat4 lightViewProjection{1};  // world to the shadow map's clip space
  float fadeStart = 0;               // camera distance where shadows start to fade out
  float fadeEnd = 0;                 // and where they are gone
};

// An orthographic box along `lightDirection` around the part of the view within `distance` of
// the camera. Its centre is snapped to whole texels so that shadow edges do not crawl while the
// camera moves.
ShadowFit FitShadow(const Camera& camera, glm::vec3 lightDirection, float distance, int mapSize);

}  // namespace engine::render::detail
