// The meshes on the GPU and their instanced draw.
#pragma once

#include <array>

#include "engine/render/detail/gl_program.h"
#include "engine/render/detail/mesh_builder.h"
#include "engine/render/render.h"

namespace engine::render::detail {

class MeshSet {
 public:
  // Uploads every mesh at every detail; their vertex arrays read instance data from `instances`.
  explicit MeshSet(GLuint instances);

  // Draws `count` instances of `mesh` starting at instance `first` of the instance buffer.
  // Returns the triangles drawn.
  std::int64_t Draw(MeshId mesh, Detail detail, int first, int count) const;
  std::int64_t Draw(MeshId mesh, int first, int count) const {
    return Draw(mesh, Detail::Full, first, count);
  }
  // Triangles in one instance of `mesh` at `detail`.
  int Triangles(MeshId mesh, Detail detail) const;

 private:
  struct GpuMesh {
    VertexArray vertexArray;
    Buffer vertices;
    Buffer indices;
    GLsizei indexCount = 0;
  };
  const GpuMesh& Of(MeshId mesh, Detail detail) const;

  GLuint instances;
  std::array<GpuMesh, kMeshCount * kDetailCount> meshes;  // detail-major: Full first
};

}  // namespace engine::render::detail
