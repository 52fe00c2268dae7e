// scenes/feel/view: where a world point shows on a canvas, seen through a camera object (its
// SceneCamera's field of view, the window's shape from the UiSystem).
#pragma once

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace scenes::feel {

struct CanvasView {
  bool valid = false;  // a camera with a SceneCamera was given
  glm::vec3 position{0}, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
  float tanHalfFov = 0.5f;
  float aspect = 16.0f / 9.0f;
  glm::vec2 canvas{1920, 1080};  // the canvas's extent in its reference pixels for this window

  // `camera` may be null (then not valid). The canvas is a 1920x1080 reference scaled to fit.
  static CanvasView Of(const engine::Object* camera, const engine::World& world);

  // The point on the canvas (reference pixels, +y down) and its depth along the view (<= 0: behind).
  struct Spot {
    glm::vec2 point{0};
    float depth = 0;
  };
  Spot Project(glm::vec3 world) const;
  // Whether a projected spot lies in view, `margin` reference pixels inside the canvas edges.
  bool Shows(const Spot& spot, float margin = 0) const;
  // From the canvas centre toward the spot (behind the camera: mirrored so it still points the right
  // way round), pushed out to the rectangle `inset` inside the canvas: where an edge arrow goes,
  // and the unit direction it points.
  struct Edge {
    glm::vec2 point{0};
    glm::vec2 direction{0, -1};
  };
  Edge ToEdge(const Spot& spot, glm::vec4 inset) const;  // inset: left, top, right, bottom
};

}  // namespace scenes::feel
