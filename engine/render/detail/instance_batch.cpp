#include "engine/render/detail/instance_batch.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/detail/mesh_builder.h"

namespace engine::render::detail {
namespace {

enum Run { kShadowOnly = 0, kCasterInView = 1, kInView = 2, kRunsPerMesh = 3 };

float MaxScale(const glm::mat4& model) {
  return std::max(
      {glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
}

// The draw order key within a run: nearest first, so the depth test spares what lies behind.
// Ground pieces are planes stacked a few centimetres apart (grass, paving, asphalt, markings);
// their centres say nothing about which hides which, but their height above the eye's side
// does: the plane nearest the eye along its own normal is the top layer and goes first.
float DrawDepth(const DrawItem& item, glm::vec3 centre, const BatchView& view) {
  const glm::vec3 up(item.model[1]);
  const float upLength = glm::length(up);
  if (item.mesh != MeshId::Plane || upLength <= 0) return glm::dot(centre - view.eye, view.forward);
  return glm::dot(view.eye - centre, up) / upLength;
}

// The pixels an item's bounding radius covers; nearer than one radius, it may fill the view.
float PixelRadius(float radius, float depth, const BatchView& view) {
  return radius * view.pixelsPerUnit / std::max(depth, radius);
}

bool InView(glm::vec3 centre, float radius, const BatchView& view) {
  const float alongView = glm::dot(centre - view.eye, view.forward);
  return view.camera.Touches(centre, radius) &&
         (view.skipBelowPixels <= 0 || PixelRadius(radius, alongView, view) >= view.skipBelowPixels);
}

Detail DetailFor(bool inView, float radius, float depth, const BatchView& view) {
  if (view.coarseBelowPixels <= 0) return Detail::Full;
  if (!inView) return Detail::Coarse;  // only its shadow shows
  return PixelRadius(radius, depth, view) < view.coarseBelowPixels ? Detail::Coarse : Detail::Full;
}

}  // namespace

float LongestEdge(const DrawItem& item) {
  const glm::vec3 scale{glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[1])),
                        glm::length(glm::vec3(item.model[2]))};
  switch (item.mesh) {
    case MeshId::Box: {
      // The diagonal of the largest face: the two largest of the three sides.
      const float smallest = std::min({scale.x, scale.y, scale.z});
      return std::sqrt(glm::dot(scale, scale) - smallest * smallest);
    }
    case MeshId::Plane:
      return std::hypot(scale.x, scale.z);
    default:
      // Revolved meshes: no triangle is longer than the whole height (a capsule's middle band is
      // one unit of its two) with half the width across.
      return std::hypot(scale.y, 0.5f * std::max(scale.x, scale.z));
  }
}

float VertexFogEdge(float density, float tolerance) {
  // Fog f(d) = 1 - exp(-(density d)^2): its second derivative along any line is at most
  // 2 density^2, so linear interpolation over an edge of length L errs by at most
  // L^2 / 8 * 2 density^2.
  if (density <= 0) return std::numeric_limits<float>::infinity();
  return std::sqrt(4.0f * tolerance) / density;
}

float BoundingRadius(const DrawItem& item) {
  // Unit meshes: the box's corner, the capsule's pole, the rims of the rest.
  static constexpr float kLocalRadius[kMeshCount] = {0.8661f, 0.5f, 0.7072f, 1.0f, 0.7072f, 0.7072f};
  return kLocalRadius[static_cast<int>(item.mesh)] * MaxScale(item.model);
}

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
  // Spreads a little as it fades; lies a little above the ground to win the depth test there.
  const float size = 2.0f * radius * (1.0f + 0.1f * std::max(lift, 0.0f) / radius);
  blob.model = glm::mat4(1);
  blob.model[0] = {size, 0, 0, 0};
  blob.model[2] = {0, 0, size, 0};
  blob.model[3] = {centre.x, groundHeight + 0.02f, centre.z, 1};
  blob.colour = {0, 0, 0, strength};
  return true;
}

void InstanceBatch::Build(std::span<const DrawItem> items, const BatchView& view,
                          std::span<const DrawItem> blobCasters) {
  keys.clear();
  culled = 0;
  for (std::uint32_t i = 0; i < items.size(); ++i) {
    const DrawItem& item = items[i];
    const glm::vec3 centre(item.model[3]);
    const float radius = BoundingRadius(item);
    const float alongView = glm::dot(centre - view.eye, view.forward);
    const bool inView = InView(centre, radius, view);
    const bool caster = item.castsShadow && view.shadowMap && view.light.Touches(centre, radius);
    int run = kInView;
    if (inView && item.castsShadow) {
      run = kCasterInView;
    } else if (!inView && caster) {
      run = kShadowOnly;
    } else if (!inView) {
      ++culled;
      continue;
    }
    const FogStep fog =
        inView && LongestEdge(item) < view.vertexFogEdge ? FogStep::PerVertex : FogStep::PerPixel;
    const int group = GroupOf(item.mesh, DetailFor(inView, radius, alongView, view), fog);
    keys.push_back({group * kRunsPerMesh + run, DrawDepth(item, centre, view), i});
  }
  std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
    if (a.run != b.run) return a.run < b.run;
    if (a.depth != b.depth) return a.depth < b.depth;
    return a.item < b.item;
  });

  instances.resize(keys.size());
  std::array<int, kMeshGroups * kRunsPerMesh + 1> start{};
  for (std::size_t k = 0; k < keys.size(); ++k) {
    ++start[keys[k].run + 1];
    instances[k] = {items[keys[k].item].model, items[keys[k].item].colour};
  }
  for (std::size_t r = 1; r < start.size(); ++r) start[r] += start[r - 1];
  for (int m = 0; m < kMeshGroups; ++m) {
    const int* run = &start[m * kRunsPerMesh];
    meshes[m].shadow = {run[kShadowOnly], run[kInView] - run[kShadowOnly]};
    meshes[m].lit = {run[kCasterInView], run[kRunsPerMesh] - run[kCasterInView]};
  }

  blobs = {static_cast<int>(instances.size()), 0};
  if (!view.blobs) return;
  InstanceData blob;
  if (blobCasters.empty()) {
    for (const Key& key : keys) {
      if (key.run % kRunsPerMesh != kCasterInView) continue;
      if (BlobUnder(items[key.item], view.groundHeight, blob)) instances.push_back(blob);
    }
  } else {
    for (const DrawItem& item : blobCasters) {
      if (!item.castsShadow || !InView(glm::vec3(item.model[3]), BoundingRadius(item), view)) continue;
      if (BlobUnder(item, view.groundHeight, blob)) instances.push_back(blob);
    }
  }
  blobs.count = static_cast<int>(instances.size()) - blobs.first;
}

}  // namespace engine::render::detail
