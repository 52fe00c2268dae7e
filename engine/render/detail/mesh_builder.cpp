// Meshes are either a box or surfaces of revolution around Y. A revolved surface is a profile of
// (radius, height, normal) points, swept around the axis; a point of radius 0 is a pole or the
// centre of a cap, where the strip closes into a fan.
#include "engine/render/detail/mesh_builder.h"

#include <array>
#include <cassert>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine::render::detail {
namespace {

// Steps around the axis and along the round profiles. Full reads as round with smooth normals and
// stays cheap; coarse is for items a few dozen pixels across, where its silhouette is within a
// pixel of the full one (12 segments: 3.4 % of the radius).
struct Tessellation {
  int segments;     // around the axis
  int sphereRings;  // pole to pole
  int capRings;     // per capsule hemisphere
};
constexpr Tessellation kTessellations[kDetailCount] = {{16, 8, 4}, {12, 6, 2}};

struct ProfilePoint {
  float radius;
  float y;
  glm::vec2 normal;  // (outward from the axis, up)
};

// A profile runs around the cross-section counter-clockwise (bottom centre, out, up, back in),
// which makes the triangles below wind outward.
using Profile = std::vector<ProfilePoint>;

glm::vec3 AroundAxis(float radius, float y, float angle) {
  return {radius * std::cos(angle), y, radius * std::sin(angle)};
}

void AddRing(MeshData& mesh, const ProfilePoint& p, bool halfStep, int segments) {
  for (int s = 0; s < segments; ++s) {
    // A pole carries one vertex per segment, at the segment's middle, so its normal can follow
    // the surface (a cone's tip) without breaking the shared-edge structure.
    const float angle = (static_cast<float>(s) + (halfStep ? 0.5f : 0.0f)) * glm::two_pi<float>() /
                        static_cast<float>(segments);
    mesh.positions.push_back(AroundAxis(p.radius, p.y, angle));
    mesh.normals.push_back(glm::normalize(AroundAxis(p.normal.x, p.normal.y, angle)));
  }
}

void AddRevolved(MeshData& mesh, const Profile& profile, int segments) {
  assert(profile.size() >= 2 && "AddRevolved: a profile needs two points");
  std::vector<std::uint32_t> ringStart;
  for (const ProfilePoint& p : profile) {
    ringStart.push_back(static_cast<std::uint32_t>(mesh.positions.size()));
    AddRing(mesh, p, p.radius == 0, segments);
  }
  for (std::size_t r = 0; r + 1 < profile.size(); ++r) {
    const bool lowerPole = profile[r].radius == 0, upperPole = profile[r + 1].radius == 0;
    const auto count = static_cast<std::uint32_t>(segments);
    for (std::uint32_t s = 0; s < count; ++s) {
      const std::uint32_t next = (s + 1) % count;
      const std::uint32_t a = ringStart[r] + s, b = ringStart[r] + next;
      const std::uint32_t c = ringStart[r + 1] + next, d = ringStart[r + 1] + s;
      if (!lowerPole && !upperPole) {
        mesh.indices.insert(mesh.indices.end(), {a, d, b, b, d, c});
      } else if (lowerPole) {
        mesh.indices.insert(mesh.indices.end(), {a, d, c});
      } else {
        mesh.indices.insert(mesh.indices.end(), {a, d, b});
      }
    }
  }
}

// A quarter circle of radius 0.5 around height `centreY`, from angle `from` to `to` (radians,
// 0 at the equator, positive up), `rings` steps.
void AddArc(Profile& profile, float centreY, float from, float to, int rings) {
  for (int i = 0; i <= rings; ++i) {
    const float angle = from + (to - from) * static_cast<float>(i) / static_cast<float>(rings);
    const glm::vec2 n{std::cos(angle), std::sin(angle)};
    // Round the poles to exactly 0 so they are recognised as poles.
    const float radius = std::abs(n.x) < 1e-6f ? 0.0f : 0.5f * n.x;
    profile.push_back({radius, centreY + 0.5f * n.y, n});
  }
}

Profile Disc(float y, bool facingUp) {
  const glm::vec2 n{0, facingUp ? 1.0f : -1.0f};
  if (facingUp) return {{0.5f, y, n}, {0, y, n}};
  return {{0, y, n}, {0.5f, y, n}};
}

MeshData Revolved(std::initializer_list<Profile> parts, const Tessellation& t) {
  MeshData mesh;
  for (const Profile& part : parts) AddRevolved(mesh, part, t.segments);
  return mesh;
}

MeshData Sphere(const Tessellation& t) {
  Profile profile;
  AddArc(profile, 0, -glm::half_pi<float>(), glm::half_pi<float>(), t.sphereRings);
  return Revolved({profile}, t);
}

MeshData Capsule(const Tessellation& t) {
  Profile profile;
  AddArc(profile, -0.5f, -glm::half_pi<float>(), 0, t.capRings);
  AddArc(profile, 0.5f, 0, glm::half_pi<float>(), t.capRings);
  return Revolved({profile}, t);
}

MeshData Cylinder(const Tessellation& t) {
  const Profile side{{0.5f, -0.5f, {1, 0}}, {0.5f, 0.5f, {1, 0}}};
  return Revolved({Disc(-0.5f, false), side, Disc(0.5f, true)}, t);
}

MeshData Cone(const Tessellation& t) {
  // The slant's normal: perpendicular to the line from the base rim (0.5, -0.5) to the tip (0, 0.5).
  const glm::vec2 n = glm::normalize(glm::vec2(1.0f, 0.5f));
  const Profile side{{0.5f, -0.5f, n}, {0, 0.5f, n}};
  return Revolved({Disc(-0.5f, false), side}, t);
}

// Four corners centre +- u +- v, wound so that cross(u, v) = the face's normal.
void AddQuad(MeshData& mesh, glm::vec3 centre, glm::vec3 u, glm::vec3 v) {
  const glm::vec3 normal = glm::normalize(glm::cross(u, v));
  const auto first = static_cast<std::uint32_t>(mesh.positions.size());
  for (const glm::vec3 corner : {centre - u - v, centre + u - v, centre + u + v, centre - u + v}) {
    mesh.positions.push_back(corner);
    mesh.normals.push_back(normal);
  }
  mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

MeshData Box(const Tessellation&) {
  constexpr glm::vec3 x{0.5f, 0, 0}, y{0, 0.5f, 0}, z{0, 0, 0.5f};
  // (normal, u, v) with cross(u, v) along the normal.
  constexpr std::array<std::array<glm::vec3, 3>, 6> kFaces{{
      {x, y, z},
      {-x, z, y},
      {y, z, x},
      {-y, x, z},
      {z, x, y},
      {-z, y, x},
  }};
  MeshData mesh;
  for (const auto& [normal, u, v] : kFaces) AddQuad(mesh, normal, u, v);
  return mesh;
}

MeshData Plane(const Tessellation&) {
  MeshData mesh;
  AddQuad(mesh, {0, 0, 0}, {0, 0, 0.5f}, {0.5f, 0, 0});
  return mesh;
}

}  // namespace

MeshData BuildMesh(MeshId mesh, Detail detail) {
  using Builder = MeshData (*)(const Tessellation&);
  static constexpr Builder kBuilders[kMeshCount] = {Box, Sphere, Cylinder, Capsule, Cone, Plane};
  const auto index = static_cast<int>(mesh);
  assert(index >= 0 && index < kMeshCount && "BuildMesh: not a mesh id");
  return kBuilders[index](kTessellations[static_cast<int>(detail)]);
}

float HalfHeight(MeshId mesh) {
  static constexpr float kHalfHeights[kMeshCount] = {0.5f, 0.5f, 0.5f, 1.0f, 0.5f, 0.0f};
  return kHalfHeights[static_cast<int>(mesh)];
}

}  // namespace engine::render::detail
