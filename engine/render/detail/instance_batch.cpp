#include "engine/render/detail/instance_batch.h"

#include <algorithm>

#include "engine/render/detail/mesh_builder.h"

namespace engine::render::detail {
namespace {

// Sort key: mesh first, then casters before the rest.
int Bucket(const DrawItem& item) { return static_cast<int>(item.mesh) * 2 + (item.castsShadow ? 0 : 1); }

}  // namespace

bool BlobUnder(const DrawItem& item, float groundHeight, InstanceData& blob) {
  if (!item.castsShadow || item.mesh == MeshId::Plane) return false;
  const glm::vec3 centre(item.model[3]);
  const float halfHeight = HalfHeight(item.mesh) * glm::length(glm::vec3(item.model[1]));
  const float radius =
      0.6f * std::max(glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[2])));
  const float lift = centre.y - halfHeight - groundHeight;
  if (lift < -halfHeight || radius <= 0) return false;
  // Fades out as the caster rises, gone at four radii up.
  const float strength = 0.55f * std::clamp(1.0f - lift / (4.0f * radius), 0.0f, 1.0f);
  if (strength <= 0) return false;
  // A little above the ground so it wins the depth test against it without fighting.
  const float size = 2.0f * radius * (1.0f + 0.1f * std::max(lift, 0.0f) / radius);
  blob.model = glm::mat4(1);
  blob.model[0] = {size, 0, 0, 0};
  blob.model[2] = {0, 0, size, 0};
  blob.model[3] = {centre.x, groundHeight + 0.02f, centre.z, 1};
  blob.colour = {0, 0, 0, strength};
  return true;
}

void InstanceBatch::Build(std::span<const DrawItem> items, bool withBlobs, float groundHeight) {
  // Counting sort into mesh buckets: stable, linear, no per-frame allocation once warmed up.
  std::array<int, kMeshCount * 2 + 1> start{};
  for (const DrawItem& item : items) ++start[Bucket(item) + 1];
  for (std::size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
  for (int m = 0; m < kMeshCount; ++m) {
    meshes[m] = {start[m * 2], start[m * 2 + 2] - start[m * 2], start[m * 2 + 1] - start[m * 2]};
  }
  instances.resize(items.size());
  for (const DrawItem& item : items) instances[start[Bucket(item)]++] = {item.model, item.colour};
  blobs = {static_cast<int>(instances.size()), 0, 0};
  if (!withBlobs) return;
  InstanceData blob;
  for (const DrawItem& item : items) {
    if (BlobUnder(item, groundHeight, blob)) instances.push_back(blob);
  }
  blobs.count = static_cast<int>(instances.size()) - blobs.first;
}

}  // namespace engine::render::detail
