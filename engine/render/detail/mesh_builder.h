// Procedural unit meshes (sizes in render.h's MeshId), built on the CPU once.
//
// Winding: for every triangle (a, b, c), cross(b - a, c - a) points out of the mesh, along its
// normals. In a left-handed world drawn through ViewMatrix/ProjectionMatrix such a triangle turns
// clockwise on screen when seen from outside, so the renderer culls with glFrontFace(GL_CW).
// Every mesh but the plane is closed: each edge is shared by exactly two triangles.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/render.h"

namespace engine::render::detail {

struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;  // unit length, one per position
  std::vector<std::uint32_t> indices;
};

// How finely a round mesh is tessellated; the box and the plane are the same at every detail.
// Coarse is for items small on screen (QualitySettings::coarseMeshBelowPixels).
enum class Detail : std::uint8_t { Full, Coarse };
inline constexpr int kDetailCount = 2;

MeshData BuildMesh(MeshId mesh, Detail detail = Detail::Full);

// The mesh's extent from its centre along local Y (half its height).
float HalfHeight(MeshId mesh);

}  // namespace engine::render::detail
