/*
 * Measures a model by walking its object tree and visiting each MeshRenderer found. Both bounds
 * functions run one routine and differ only in the matrix applied after an object's world matrix:
 * identity for world axes, the inverse of the frame's matrix for the frame's own axes. The part
 * count makes the same walk with a counter in place of a box.
 */
#include <algorithm>
#include <limits>

#include "engine/render/scene_render.h"
#include "scenes/models/models.h"

namespace scenes::models {
namespace {

template <class Visit>
void ForEachRenderer(const engine::Object& object, Visit& visit) {
  if (const auto* renderer = object.GetComponent<engine::MeshRenderer>()) visit(object, *renderer);
  for (std::size_t i = 0; i < object.ChildCount(); ++i) ForEachRenderer(*object.Child(i), visit);
}

// Half extents of each unit mesh (render.h): the capsule is 2 tall, the plane flat.
glm::vec3 HalfExtent(engine::render::MeshId mesh) {
  switch (mesh) {
    case engine::render::MeshId::Capsule:
      return {0.5f, 1.0f, 0.5f};
    case engine::render::MeshId::Plane:
      return {0.5f, 0.0f, 0.5f};
    default:
      return glm::vec3(0.5f);
  }
}

// The box around every mesh at or below `root`, through `toFrame` after each object's world matrix.
Bounds BoundsThrough(const engine::Object& root, const glm::mat4& toFrame) {
  constexpr float kHuge = std::numeric_limits<float>::max();
  // The box starts inside out, so the first corner tested replaces both ends.
  Bounds bounds{glm::vec3(kHuge), glm::vec3(-kHuge)};
  bool any = false;
  auto grow = [&](const engine::Object& object, const engine::MeshRenderer& renderer) {
    const glm::mat4 model = toFrame * object.LocalToWorld();
    const glm::vec3 half = HalfExtent(renderer.mesh);
    // The counter's three bits choose the signs of x, y and z: corner 5 is binary 101, so it gives
    // (+, -, +).
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                           (corner & 4) ? 1.0f : -1.0f);
      const glm::vec3 point(model * glm::vec4(sign * half, 1.0f));
      bounds.min = glm::min(bounds.min, point);
      bounds.max = glm::max(bounds.max, point);
    }
    any = true;
  };
  ForEachRenderer(root, grow);
  if (any) return bounds;
  // With no mesh the box is still inside out, so a zero-sized box at the root's position is
  // returned instead; CageHold's fit takes a zero size as nothing drawn.
  const glm::vec3 place(toFrame * glm::vec4(root.Position(), 1.0f));
  return {place, place};
}

}  // namespace

Bounds MeshBounds(const engine::Object& root) { return BoundsThrough(root, glm::mat4(1)); }

Bounds MeshBoundsIn(const engine::Object& root, const engine::Object& frame) {
  return BoundsThrough(root, glm::inverse(frame.LocalToWorld()));
}

int PartCount(const engine::Object& root) {
  int count = 0;
  auto tally = [&](const engine::Object&, const engine::MeshRenderer&) { ++count; };
  ForEachRenderer(root, tally);
  return count;
}

}  // namespace scenes::models
