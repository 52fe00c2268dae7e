// engine/render/scene_render: what scene objects carry to be drawn, and the system that draws them.
//
// Contract
// - A MeshRenderer draws one unit mesh (render.h, MeshId) with its object's world matrix
//   (position, rotation, scale): a box of scale (2, 3, 1) is 2 x 3 x 1 units. Only active-and-enabled
//   renderers on objects active in the hierarchy are drawn.
// - The frame is seen through the active-and-enabled SceneCamera that started last (there is one
//   in a normal scene); without one nothing 3D is drawn, only the sky and the widgets.
// - An Environment component (at most one active) gives light, ambient, fog and sky; without one
//   the defaults of render.h apply.
// - RenderSystem runs in the render stage of the frame (after the scene change), draws the 3D
//   frame, then the widget canvas over it, then presents. It exists only in windowed runs;
//   headless runs have none, and the components then cost nothing but their memory.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/render/render.h"

namespace engine {

class MeshRenderer final : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(render::MeshId m, glm::vec3 c) : mesh(m), colour(c, 1) {}
  render::MeshId mesh = render::MeshId::Box;
  glm::vec4 colour{1};
  bool castsShadow = true;
};

class SceneCamera final : public Component {
 public:
  float fovYDegrees = 55;
  float nearPlane = 0.3f;
  float farPlane = 600;
};

class Environment final : public Component {
 public:
  render::DirectionalLight light;
  glm::vec3 ambient{0.42f, 0.46f, 0.52f};
  render::Fog fog;
  render::Sky sky;
  float groundHeight = 0;
};

}  // namespace engine
