/*
 * Maps world points onto the canvas and finds where a marker for an unseen one belongs. Of takes a
 * snapshot of the camera and window, Project turns a point into a Spot, and Shows and ToEdge work
 * from that Spot. The snapshot doesn't follow the camera, so it must be taken again after a move
 * or a resize.
 */
#include "scenes/feel/view.h"

#include <algorithm>
#include <cmath>

#include "engine/render/scene_render.h"
#include "engine/ui/ui.h"

namespace scenes::feel {
namespace {

constexpr glm::vec2 kReference{1920, 1080};
constexpr float kTiny = 1e-4f;

}  // namespace

CanvasView CanvasView::Of(const engine::Object* camera, const engine::World& world) {
  CanvasView view;
  const auto* lens = camera ? camera->GetComponent<engine::SceneCamera>() : nullptr;
  if (!lens) return view;
  view.valid = true;
  view.position = camera->Position();
  view.right = camera->Right();
  view.up = camera->Up();
  view.forward = camera->Forward();
  view.tanHalfFov = std::tan(glm::radians(lens->fovYDegrees) * 0.5f);
  glm::vec2 window = kReference;
  if (const auto* ui = world.GetServices().ui) window = glm::max(ui->WindowSize(), glm::vec2(1));
  view.aspect = window.x / window.y;
  // The smaller ratio keeps the canvas at least 1920x1080: a 2400x1080 window gives scale 1 and a
  // canvas 2400 wide.
  const float scale = std::min(window.x / kReference.x, window.y / kReference.y);
  view.canvas = window / scale;
  return view;
}

CanvasView::Spot CanvasView::Project(glm::vec3 world) const {
  const glm::vec3 off = world - position;
  Spot spot;
  spot.depth = glm::dot(off, forward);
  // Avoids dividing by zero for a point level with the camera; spot.depth keeps the real value for
  // the tests of front and behind.
  const float depth = std::abs(spot.depth) > kTiny ? spot.depth : kTiny;
  const float x = glm::dot(off, right) / (depth * tanHalfFov * aspect);
  const float y = glm::dot(off, up) / (depth * tanHalfFov);
  spot.point = {(x + 1) * 0.5f * canvas.x, (1 - y) * 0.5f * canvas.y};
  return spot;
}

bool CanvasView::Shows(const Spot& spot, float margin) const {
  return spot.depth > 0 && spot.point.x >= margin && spot.point.y >= margin &&
         spot.point.x <= canvas.x - margin && spot.point.y <= canvas.y - margin;
}

CanvasView::Edge CanvasView::ToEdge(const Spot& spot, glm::vec4 inset) const {
  const glm::vec2 centre = canvas * 0.5f;
  glm::vec2 toward = spot.point - centre;
  if (spot.depth <= 0) toward = -toward;  // the projection of a point behind comes out mirrored
  if (glm::length(toward) < kTiny) toward = {0, 1};
  const glm::vec2 direction = glm::normalize(toward);
  const glm::vec2 low{inset.x, inset.y};
  const glm::vec2 high{canvas.x - inset.z, canvas.y - inset.w};
  // The largest step along the direction that stays inside the inset rectangle.
  float reach = 1e9f;
  // With a 1920x1080 canvas, insets of 100 and direction (0.8, 0.6), x allows 1075 and y about
  // 733, so the marker stops at the bottom edge, near (1547, 980).
  for (int axis = 0; axis < 2; ++axis) {
    if (std::abs(direction[axis]) < kTiny) continue;
    const float limit = direction[axis] > 0 ? high[axis] : low[axis];
    reach = std::min(reach, (limit - centre[axis]) / direction[axis]);
  }
  return {glm::clamp(centre + direction * std::max(reach, 0.0f), low, high), direction};
}

}  // namespace scenes::feel
