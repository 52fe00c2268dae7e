/*
 * Checks the geometry of the meshes listed in kMeshes by their properties instead of exact
 * vertices: valid indices, triangle budget, normals, winding, closure, volume and bounds. The
 * table holds what each shape must satisfy, and the loops run it against BuildMesh, in both
 * details where detail matters. Corner and Quantise turn indexed triangles into comparable
 * positions, so the closure test does not depend on how vertices are shared. A new mesh gets this
 * coverage only through a row of its own.
 */
#include "engine/render/detail/mesh_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>

namespace engine::render::detail {
namespace {

struct MeshCase {
  MeshId mesh;
  const char* name;
  bool closed;
  double volume;  // of the round shape the mesh approximates; 0 for the plane
  glm::vec3 low;  // bounds
  glm::vec3 high;
};

constexpr double kPi = 3.14159265358979;

// The volumes follow from radius 0.5 and height 1: a cylinder is pi * 0.25 = pi / 4, a cone a
// third of that, a sphere 4/3 * pi * 0.125 = pi / 6. The capsule is that cylinder plus two half
// spheres, hence its height of 2.
const MeshCase kMeshes[] = {
    {MeshId::Box, "box", true, 1.0, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {MeshId::Sphere, "sphere", true, kPi / 6, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {MeshId::Cylinder, "cylinder", true, kPi / 4, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {MeshId::Capsule, "capsule", true, kPi / 4 + kPi / 6, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {MeshId::Cone, "cone", true, kPi / 12, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {MeshId::Plane, "plane", false, 0, {-0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}},
};

constexpr Detail kDetails[] = {Detail::Full, Detail::Coarse};

// Does no range check; the index test below establishes that the indices stay within the
// positions.
glm::vec3 Corner(const MeshData& mesh, std::size_t triangle, int corner) {
  return mesh.positions[mesh.indices[triangle * 3 + static_cast<std::size_t>(corner)]];
}

using Point = std::tuple<long, long, long>;
// Rounds to steps of 0.0001, so 0.5 becomes 5000. Split vertices that differ by float noise then
// usually compare equal, and the tuple gives the map its ordering.
Point Quantise(glm::vec3 p) {
  return {std::lround(p.x * 1e4), std::lround(p.y * 1e4), std::lround(p.z * 1e4)};
}

TEST(MeshBuilder, IndicesFormTrianglesOverTheVertices) {
  for (const MeshCase& c : kMeshes)
    for (const Detail detail : kDetails) {
      SCOPED_TRACE(std::string(c.name) + (detail == Detail::Coarse ? " coarse" : " full"));
      const MeshData mesh = BuildMesh(c.mesh, detail);
      ASSERT_EQ(mesh.positions.size(), mesh.normals.size());
      ASSERT_EQ(mesh.indices.size() % 3, 0u);
      for (std::uint32_t index : mesh.indices) ASSERT_LT(index, mesh.positions.size());
      // Low-poly: thousands of instances must stay affordable on a software rasteriser.
      EXPECT_LE(mesh.indices.size() / 3, 300u);
    }
  EXPECT_EQ(BuildMesh(MeshId::Box).indices.size() / 3, 12u);
  EXPECT_EQ(BuildMesh(MeshId::Plane).indices.size() / 3, 2u);
}

TEST(MeshBuilder, CoarseRoundMeshesHaveAboutHalfTheTriangles) {
  for (const MeshCase& c : kMeshes) {
    SCOPED_TRACE(c.name);
    const std::size_t full = BuildMesh(c.mesh, Detail::Full).indices.size();
    const std::size_t coarse = BuildMesh(c.mesh, Detail::Coarse).indices.size();
    if (c.mesh == MeshId::Box || c.mesh == MeshId::Plane) {
      EXPECT_EQ(coarse, full) << "flat meshes have one detail";
    } else {
      // Whole-number form of "at most 80 percent": with 300 full indices, up to 240 coarse ones
      // pass.
      EXPECT_LE(coarse * 10, full * 8);
    }
  }
}

TEST(MeshBuilder, NormalsAreUnitLength) {
  for (const MeshCase& c : kMeshes)
    for (const Detail detail : kDetails) {
      SCOPED_TRACE(std::string(c.name) + (detail == Detail::Coarse ? " coarse" : " full"));
      for (const glm::vec3 n : BuildMesh(c.mesh, detail).normals) ASSERT_NEAR(glm::length(n), 1, 1e-5);
    }
}

TEST(MeshBuilder, TrianglesWindOutwardAlongTheirNormals) {
  for (const MeshCase& c : kMeshes)
    for (const Detail detail : kDetails) {
      SCOPED_TRACE(std::string(c.name) + (detail == Detail::Coarse ? " coarse" : " full"));
      const MeshData mesh = BuildMesh(c.mesh, detail);
      for (std::size_t t = 0; t < mesh.indices.size() / 3; ++t) {
        const glm::vec3 a = Corner(mesh, t, 0), b = Corner(mesh, t, 1), d = Corner(mesh, t, 2);
        // The cross product's length is twice the triangle's area, and its direction follows the
        // winding; swapping two corners would reverse it.
        const glm::vec3 face = glm::cross(b - a, d - a);
        ASSERT_GT(glm::length(face), 1e-6) << "triangle " << t << " is degenerate";
        const glm::vec3 normals = mesh.normals[mesh.indices[t * 3]] + mesh.normals[mesh.indices[t * 3 + 1]] +
                                  mesh.normals[mesh.indices[t * 3 + 2]];
        // On smooth shapes the corner normals differ from the flat face, so their sum is compared,
        // and a cosine above 0.5 allows up to 60 degrees between the two.
        ASSERT_GT(glm::dot(glm::normalize(face), glm::normalize(normals)), 0.5f) << "triangle " << t;
      }
    }
}

TEST(MeshBuilder, SolidsAreClosedEveryEdgeSharedByTwoTriangles) {
  for (const MeshCase& c : kMeshes)
    for (const Detail detail : kDetails) {
      if (!c.closed) continue;
      SCOPED_TRACE(std::string(c.name) + (detail == Detail::Coarse ? " coarse" : " full"));
      const MeshData mesh = BuildMesh(c.mesh, detail);
      // Directed edges by position (vertices are split where normals differ): each must appear
      // once, and its reverse once, for a closed, consistently wound surface.
      std::map<std::pair<Point, Point>, int> edges;
      for (std::size_t t = 0; t < mesh.indices.size() / 3; ++t) {
        // The remainder closes the loop: corners 0-1, 1-2, then 2-0.
        for (int e = 0; e < 3; ++e)
          ++edges[{Quantise(Corner(mesh, t, e)), Quantise(Corner(mesh, t, (e + 1) % 3))}];
      }
      for (const auto& [edge, count] : edges) {
        ASSERT_EQ(count, 1) << "an edge is used twice in the same direction";
        // A missing opposite means a hole, or a neighbour wound the other way.
        ASSERT_EQ(edges.count({edge.second, edge.first}), 1u) << "an edge has no opposite";
      }
    }
}

TEST(MeshBuilder, SolidsEncloseAboutTheVolumeOfTheirShape) {
  for (const MeshCase& c : kMeshes)
    for (const Detail detail : kDetails) {
      if (!c.closed) continue;
      SCOPED_TRACE(std::string(c.name) + (detail == Detail::Coarse ? " coarse" : " full"));
      const MeshData mesh = BuildMesh(c.mesh, detail);
      double volume = 0;  // divergence theorem: positive only when the triangles face outward
      for (std::size_t t = 0; t < mesh.indices.size() / 3; ++t) {
        // Each triangle and the origin span a tetrahedron whose signed volume is this product over
        // 6. The sum is the enclosed volume only for a closed surface, which is why the plane is
        // skipped.
        volume += glm::dot(Corner(mesh, t, 0), glm::cross(Corner(mesh, t, 1), Corner(mesh, t, 2))) / 6.0;
      }
      // Coarse meshes have fewer facets and so lose more: a sphere of about 0.524 may be off by
      // 0.063 when coarse and 0.042 when full.
      const double cut = detail == Detail::Coarse ? 0.12 : 0.08;
      EXPECT_NEAR(volume, c.volume, c.volume * cut) << "facets cut a little off round shapes";
    }
}

TEST(MeshBuilder, MeshesAreUnitSizedAroundTheOrigin) {
  for (const MeshCase& c : kMeshes)
    for (const Detail detail : kDetails) {
      SCOPED_TRACE(std::string(c.name) + (detail == Detail::Coarse ? " coarse" : " full"));
      // The bounds start inside out, so the first vertex replaces both.
      glm::vec3 low(1e9f), high(-1e9f);
      for (const glm::vec3 p : BuildMesh(c.mesh, detail).positions) {
        low = glm::min(low, p);
        high = glm::max(high, p);
      }
      for (int axis = 0; axis < 3; ++axis) {
        // Bounds are tight even for coarse meshes, so round ones need vertices right on the x and
        // z axes. A ring of six points starting on the x axis would reach only 0.433 along z and
        // fail.
        EXPECT_NEAR(low[axis], c.low[axis], 1e-5) << "axis " << axis;
        EXPECT_NEAR(high[axis], c.high[axis], 1e-5) << "axis " << axis;
      }
    }
}

TEST(MeshBuilder, PlaneFacesUp) {
  // Exact equality, without a tolerance: the plane's normals must be precisely +Y.
  for (const glm::vec3 n : BuildMesh(MeshId::Plane).normals) EXPECT_EQ(n, glm::vec3(0, 1, 0));
}

}  // namespace
}  // namespace engine::render::detail
