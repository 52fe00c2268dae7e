// Per-frame instance data: the frame's items grouped by mesh, ready for one upload.
//
// Within a mesh's range the shadow casters come first, so the shadow pass draws a prefix of the
// same range. Blob shadows (plane instances lying on the ground) follow all mesh ranges.
// Lifetime: rebuilt by every Build; the vectors keep their memory between frames.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/render/render.h"

namespace engine::render::detail {

// Matches the vertex attributes 2..6 of shaders.h.
struct InstanceData {
  glm::mat4 model;
  glm::vec4 colour;
};

struct MeshRange {
  int first = 0;  // index into InstanceBatch::instances
  int count = 0;
  int casters = 0;  // the first `casters` of the range cast shadows
};

struct InstanceBatch {
  std::vector<InstanceData> instances;
  std::array<MeshRange, kMeshCount> meshes{};
  MeshRange blobs;  // plane instances; `casters` unused

  // Groups `items`; with `withBlobs`, adds a blob under each caster that is above `groundHeight`.
  void Build(std::span<const DrawItem> items, bool withBlobs, float groundHeight);
};

// The ground disc under one caster, or false when it casts none (a plane, or under the ground).
bool BlobUnder(const DrawItem& item, float groundHeight, InstanceData& blob);

}  // namespace engine::render::detail
