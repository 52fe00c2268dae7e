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

}  // namespace

Bounds MeshBounds(const engine::Object& root) {
  constexpr float kHuge = std::numeric_limits<float>::max();
  Bounds bounds{glm::vec3(kHuge), glm::vec3(-kHuge)};
  bool any = false;
  auto grow = [&](const engine::Object& object, const engine::MeshRenderer& renderer) {
    const glm::mat4 model = object.LocalToWorld();
    const glm::vec3 half = HalfExtent(renderer.mesh);
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                           (corner & 4) ? 1.0f : -1.0f);
      const glm::vec3 world(model * glm::vec4(sign * half, 1.0f));
      bounds.min = glm::min(bounds.min, world);
      bounds.max = glm::max(bounds.max, world);
    }
    any = true;
  };
  ForEachRenderer(root, grow);
  if (!any) return {root.Position(), root.Position()};
  return bounds;
}

int PartCount(const engine::Object& root) {
  int count = 0;
  auto tally = [&](const engine::Object&, const engine::MeshRenderer&) { ++count; };
  ForEachRenderer(root, tally);
  return count;
}

}  // namespace scenes::models
