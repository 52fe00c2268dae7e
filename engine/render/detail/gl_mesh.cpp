/*
 * Builds each mesh at each detail once, uploads it to static buffers and draws it instanced. The
 * constructor records the vertex layout in one vertex array per mesh; Draw binds that array, moves
 * its per-instance attributes to the wanted range of the shared instance buffer and issues the
 * call. The set keeps only the name of the instance buffer and never deletes it, so the buffer
 * must stay alive as long as the set draws.
 */
#include "engine/render/detail/gl_mesh.h"

#include <cstdint>
#include <vector>

#include "engine/render/detail/instance_batch.h"
#include "engine/render/detail/mesh_builder.h"

namespace engine::render::detail {
namespace {

struct Vertex {
  glm::vec3 position;
  glm::vec3 normal;
};

const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Points the per-instance attributes at instance `first`. GL 3.3 has no base instance for
// instanced draws, so each draw re-points them instead.
void PointInstances(GLuint instances, int first) {
  // The pointer calls below capture the buffer bound here and write into the bound vertex array,
  // so callers bind that array first.
  glBindBuffer(GL_ARRAY_BUFFER, instances);
  const std::size_t base = static_cast<std::size_t>(first) * sizeof(InstanceData);
  for (GLuint column = 0; column < 4; ++column) {
    // One attribute holds at most a vec4, so the model matrix takes attributes 2 to 5, one per
    // column. For first = 3 and column = 1 the offset is three whole InstanceData plus 16 bytes
    // into model.
    glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          Offset(base + offsetof(InstanceData, model) + column * sizeof(glm::vec4)));
  }
  glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                        Offset(base + offsetof(InstanceData, colour)));
}

}  // namespace

MeshSet::MeshSet(GLuint instanceBuffer) : instances(instanceBuffer) {
  for (std::size_t m = 0; m < meshes.size(); ++m) {
    // m runs detail by detail, the same order Of computes: with six meshes, m = 7 is mesh 1 at
    // detail 1.
    const MeshData data = BuildMesh(static_cast<MeshId>(m % kMeshCount), static_cast<Detail>(m / kMeshCount));
    std::vector<Vertex> vertices(data.positions.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) vertices[i] = {data.positions[i], data.normals[i]};
    GpuMesh& mesh = meshes[m];
    mesh.vertexArray = MakeVertexArray();
    mesh.vertices = MakeBuffer();
    mesh.indices = MakeBuffer();
    mesh.indexCount = static_cast<GLsizei>(data.indices.size());
    glBindVertexArray(mesh.vertexArray.Get());
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices.Get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, normal)));
    // The vertex array records this binding, which is why Draw can pass a null index offset
    // without binding the index buffer again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.Get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
                 GL_STATIC_DRAW);
    for (GLuint attribute = 2; attribute <= 6; ++attribute) {
      glEnableVertexAttribArray(attribute);
      glVertexAttribDivisor(attribute, 1);
    }
    PointInstances(instances, 0);
  }
  glBindVertexArray(0);
}

const MeshSet::GpuMesh& MeshSet::Of(MeshId id, Detail detail) const {
  return meshes[static_cast<std::size_t>(static_cast<int>(detail) * kMeshCount + static_cast<int>(id))];
}

int MeshSet::Triangles(MeshId id, Detail detail) const { return Of(id, detail).indexCount / 3; }

std::int64_t MeshSet::Draw(MeshId id, Detail detail, int first, int count) const {
  if (count <= 0) return 0;
  const GpuMesh& mesh = Of(id, detail);
  glBindVertexArray(mesh.vertexArray.Get());
  PointInstances(instances, first);
  glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
  return static_cast<std::int64_t>(mesh.indexCount / 3) * count;
}

}  // namespace engine::render::detail
