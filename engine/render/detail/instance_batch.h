// Per-frame instance data: the frame's visible items grouped by mesh, ready for one upload.
//
// Instances are grouped by fog step, mesh and detail (GroupOf: group m below kMeshCount is mesh m
// at full detail, fogged per pixel); items small on screen take the coarse detail of their mesh
// (BatchView::coarseBelowPixels), and so do casters seen only by the shadow map. Items whose
// triangles are all short enough (BatchView::vertexFogEdge) go to the groups fogged per vertex:
// over a short edge the fog's curve is all but straight, so per vertex it is within a small share
// of the exact value (VertexFogEdge), and the pixels of those items cost far less.
// Per group the instances lie in three runs: casters seen only by the shadow map, casters in
// view, and non-casters in view. The shadow pass draws the first two runs and the lit pass the
// last two, so both read one contiguous range of the same buffer. Within the runs in view,
// items go nearest first, so the depth test spares the pixels they hide from shading; planes
// (stacked ground layers) go top layer first: nearest to the eye along their own normal.
// Blob shadows (plane instances lying on the ground) follow all mesh ranges.
// Lifetime: rebuilt by every Build; the vectors keep their memory between frames.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/detail/frustum.h"
#include "engine/render/detail/mesh_builder.h"
#include "engine/render/render.h"

namespace engine::render::detail {

// Matches the vertex attributes 2..6 of shaders.h.
struct InstanceData {
  glm::mat4 model;
  glm::vec4 colour;
};

struct Range {
  int first = 0;  // index into InstanceBatch::instances
  int count = 0;
};

struct MeshRanges {
  Range lit;
  Range shadow;
};

struct BatchView {
  Frustum camera = Frustum::Everything();
  glm::vec3 eye{0};
  glm::vec3 forward{0, 0, 1};
  bool shadowMap = false;                 // cull casters against `light` and fill the shadow runs
  Frustum light = Frustum::Everything();  // the shadow map's volume
  bool blobs = false;
  float groundHeight = 0;
  // An item in view whose bounding radius covers fewer pixels than this takes the coarse detail
  // (0: none does). pixelsPerUnit: pixels per world unit at distance 1 along the view.
  float coarseBelowPixels = 0;
  float pixelsPerUnit = 0;
  // An item in view whose longest triangle edge (LongestEdge) is shorter than this is fogged per
  // vertex (0: none is).
  float vertexFogEdge = 0;
  // An item in view whose bounding radius covers fewer pixels than this is dropped, unless the
  // shadow map needs it (0: none is).
  float skipBelowPixels = 0;
};

// Where an item's fog is worked out: per pixel (exact) or per vertex (within a set tolerance).
enum class FogStep : std::uint8_t { PerPixel, PerVertex };
inline constexpr int kFogSteps = 2;

inline constexpr int kMeshGroups = kMeshCount * kDetailCount * kFogSteps;
inline constexpr int GroupOf(MeshId mesh, Detail detail, FogStep fog = FogStep::PerPixel) {
  return (static_cast<int>(fog) * kDetailCount + static_cast<int>(detail)) * kMeshCount +
         static_cast<int>(mesh);
}
inline constexpr MeshId MeshOfGroup(int group) { return static_cast<MeshId>(group % kMeshCount); }
inline constexpr Detail DetailOfGroup(int group) {
  return static_cast<Detail>(group / kMeshCount % kDetailCount);
}
inline constexpr FogStep FogOfGroup(int group) {
  return static_cast<FogStep>(group / (kMeshCount * kDetailCount));
}

struct InstanceBatch {
  std::vector<InstanceData> instances;
  std::array<MeshRanges, kMeshGroups> meshes{};  // by GroupOf(mesh, detail)
  Range blobs;
  int culled = 0;  // items drawn by no pass

  // `blobCasters`: the items whose blobs are drawn, when they differ from `items` (the frame's
  // items before their hidden parts were trimmed: a caster hidden behind a box may still lay its
  // blob where it shows, and the pieces of a trimmed box cast none); empty: the casters in view
  // among `items`.
  void Build(std::span<const DrawItem> items, const BatchView& view,
             std::span<const DrawItem> blobCasters = {});

 private:
  struct Key {
    int run;  // group * 3 + run within the group
    float depth;
    std::uint32_t item;
  };
  std::vector<Key> keys;
};

// The radius around its origin that holds the whole of an item.
float BoundingRadius(const DrawItem& item);

// An upper bound of the longest triangle edge of an item's mesh in world units: a box's or a
// plane's face diagonal, and for the round meshes their height or radius, whichever is longer.
float LongestEdge(const DrawItem& item);

// The longest triangle edge over which exponential-squared fog of `density` interpolated
// linearly strays by at most `tolerance` (a share of the way to the fog colour) from its exact
// value; no limit without fog.
float VertexFogEdge(float density, float tolerance);

// The ground disc under one caster, or false when it casts none (a plane, or under the ground).
bool BlobUnder(const DrawItem& item, float groundHeight, InstanceData& blob);

}  // namespace engine::render::detail
