#include "engine/render/detail/occluders.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine::render::detail {
namespace {

// World units a point must lie inside every plane: rounding never lets an edge pixel show.
constexpr float kBehindMargin = 0.01f;

float Radius(const OccluderBox& box) { return glm::length(box.halfSize); }

}  // namespace

// The planes bounding what `box` hides from `eye`; nothing when the eye lies on a face's plane
// or an edge's line (the outline is then not a clean cone).
std::optional<Occluders::Shadow> Occluders::ShadowOf(const OccluderBox& box, glm::vec3 eye) {
  Shadow shadow;
  shadow.item = box.item;
  shadow.nearest = glm::length(eye - box.centre) - Radius(box);
  bool facing[3][2];
  for (int k = 0; k < 3; ++k)
    for (int side = 0; side < 2; ++side) {
      const glm::vec3 normal = (side == 0 ? 1.0f : -1.0f) * box.axis[k];
      const glm::vec3 onFace = box.centre + box.halfSize[k] * normal;
      const float height = glm::dot(eye - onFace, normal);
      if (std::abs(height) < kBehindMargin) return std::nullopt;
      facing[k][side] = height > 0;
      // Beyond a face turned to the eye, inward.
      if (facing[k][side]) shadow.planes[shadow.count++] = glm::vec4(-normal, glm::dot(normal, onFace));
    }
  if (shadow.count == 0) return std::nullopt;  // the eye is inside: the box hides nothing
  // An edge joins faces of two axes; it is on the outline when one of them faces the eye and the
  // other does not.
  for (int k1 = 0; k1 < 3; ++k1)
    for (int k2 = k1 + 1; k2 < 3; ++k2) {
      const int along = 3 - k1 - k2;
      for (int s1 = 0; s1 < 2; ++s1)
        for (int s2 = 0; s2 < 2; ++s2) {
          if (facing[k1][s1] == facing[k2][s2]) continue;
          const glm::vec3 onEdge = box.centre + (s1 == 0 ? 1.0f : -1.0f) * box.halfSize[k1] * box.axis[k1] +
                                   (s2 == 0 ? 1.0f : -1.0f) * box.halfSize[k2] * box.axis[k2];
          glm::vec3 normal = glm::cross(onEdge - eye, box.axis[along]);
          const float length = glm::length(normal);
          if (length < 1e-6f) return std::nullopt;
          normal /= length;
          if (glm::dot(normal, box.centre - eye) < 0) normal = -normal;
          if (shadow.count == static_cast<int>(shadow.planes.size())) return std::nullopt;
          shadow.planes[shadow.count++] = glm::vec4(normal, -glm::dot(normal, eye));
        }
    }
  return shadow;
}

void Occluders::Build(std::span<const OccluderBox> boxes, glm::vec3 from, int most) {
  eye = from;
  shadows.clear();
  ranked.clear();
  for (const OccluderBox& box : boxes)
    ranked.push_back({Radius(box) / std::max(glm::length(box.centre - eye), 1e-3f), &box});
  const auto kept = static_cast<std::ptrdiff_t>(std::min<std::size_t>(ranked.size(), std::max(most, 0)));
  std::partial_sort(ranked.begin(), ranked.begin() + kept, ranked.end(),
                    [](const Ranked& a, const Ranked& b) { return a.share > b.share; });
  for (std::ptrdiff_t n = 0; n < kept; ++n)
    if (const std::optional<Shadow> shadow = ShadowOf(*ranked[n].box, eye)) shadows.push_back(*shadow);
  // Nearest first: a test stops at the first box that lies beyond what it tests.
  std::sort(shadows.begin(), shadows.end(),
            [](const Shadow& a, const Shadow& b) { return a.nearest < b.nearest; });
}

// Only what the box's planes do not leave wholly outside can be behind it (the ball about the
// item's corners, tested first as it is cheaper and turns most items away). Only what lies
// farther from the eye than the box can be either: the callers stop at the first box that is not
// nearer, the boxes being in order of distance.
bool Occluders::MayHide(const Shadow& shadow, glm::vec3 centre, float radius, int item) const {
  if (shadow.item == item) return false;
  for (int p = 0; p < shadow.count; ++p)
    if (glm::dot(glm::vec3(shadow.planes[p]), centre) + shadow.planes[p].w < -radius) return false;
  return true;
}

bool Occluders::Hide(std::span<const glm::vec3> corners, int item) const {
  if (corners.empty() || shadows.empty()) return false;
  glm::vec3 centre(0);
  for (const glm::vec3& corner : corners) centre += corner;
  centre /= static_cast<float>(corners.size());
  float radius = 0;
  for (const glm::vec3& corner : corners)
    radius = std::max(radius, glm::dot(corner - centre, corner - centre));
  radius = std::sqrt(radius);
  const float distance = glm::length(centre - eye);
  for (const Shadow& shadow : shadows) {
    if (distance - radius <= shadow.nearest) break;
    if (!MayHide(shadow, centre, radius, item)) continue;
    const auto inside = [&](const glm::vec4& plane) {
      return std::all_of(corners.begin(), corners.end(), [&](const glm::vec3& corner) {
        return glm::dot(glm::vec3(plane), corner) + plane.w >= kBehindMargin;
      });
    };
    if (std::all_of(shadow.planes.begin(), shadow.planes.begin() + shadow.count, inside)) return true;
  }
  return false;
}

bool Occluders::HideBall(glm::vec3 centre, float radius, int item) const {
  const float distance = glm::length(centre - eye);
  for (const Shadow& shadow : shadows) {
    if (distance - radius <= shadow.nearest) break;
    if (!MayHide(shadow, centre, radius, item)) continue;
    const auto inside = [&](const glm::vec4& plane) {
      return glm::dot(glm::vec3(plane), centre) + plane.w >= radius + kBehindMargin;
    };
    if (std::all_of(shadow.planes.begin(), shadow.planes.begin() + shadow.count, inside)) return true;
  }
  return false;
}

}  // namespace engine::render::detail
