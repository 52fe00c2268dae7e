#include "engine/render/detail/sky_cover.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace engine::render::detail {
namespace {

// Margins that keep a point judged inside clear of rounding: of the rectangle's half size, of the
// way from the eye to the far plane, and of the way to the near plane.
constexpr float kEdgeMargin = 1e-3f;
constexpr float kFarMargin = 0.99f;
constexpr float kNearMargin = 1.01f;

struct Rectangle {
  glm::vec3 centre;
  glm::vec3 normal;  // unit, the side the plane is drawn from
  glm::vec3 across;  // local X, scaled
  glm::vec3 along;   // local Z, scaled
};

// The plane's rectangle when the eye sees its front, or nothing (seen from behind, mirrored,
// sheared or flat to a line: then it is not trusted to cover anything).
std::optional<Rectangle> FrontRectangle(const glm::mat4& model, glm::vec3 eye) {
  const glm::vec3 across(model[0]), up(model[1]), along(model[2]);
  const glm::vec3 normal = glm::cross(along, across);  // the unit plane faces local +Y
  const float area = glm::length(normal);
  if (!(area > 0) || glm::dot(normal, up) <= 0) return std::nullopt;
  if (std::abs(glm::dot(across, along)) > 1e-4f * glm::length(across) * glm::length(along))
    return std::nullopt;
  const Rectangle rectangle{glm::vec3(model[3]), normal / area, across, along};
  if (glm::dot(eye - rectangle.centre, rectangle.normal) <= 0) return std::nullopt;
  return rectangle;
}

// A corner's ray: from the eye through the near plane to the far plane.
struct Ray {
  glm::vec3 toFar;  // eye to the far plane's point
  float nearShare;  // of toFar, where the near plane is
};

Ray RayThrough(const glm::mat4& inverseViewProjection, glm::vec3 eye, float x, float y) {
  const glm::vec4 nearPoint = inverseViewProjection * glm::vec4(x, y, -1, 1);
  const glm::vec4 farPoint = inverseViewProjection * glm::vec4(x, y, 1, 1);
  const glm::vec3 toFar = glm::vec3(farPoint) / farPoint.w - eye;
  const glm::vec3 toNear = glm::vec3(nearPoint) / nearPoint.w - eye;
  return {toFar, glm::length(toNear) / std::max(glm::length(toFar), 1e-30f)};
}

bool Meets(const Rectangle& rectangle, glm::vec3 eye, const Ray& ray) {
  const float approach = glm::dot(ray.toFar, rectangle.normal);
  if (!(approach < 0)) return false;
  const float share = glm::dot(rectangle.centre - eye, rectangle.normal) / approach;
  if (!(share > ray.nearShare * kNearMargin && share < kFarMargin)) return false;
  const glm::vec3 offset = eye + share * ray.toFar - rectangle.centre;
  const float limit = 0.5f - kEdgeMargin;
  return std::abs(glm::dot(offset, rectangle.across) / glm::dot(rectangle.across, rectangle.across)) <
             limit &&
         std::abs(glm::dot(offset, rectangle.along) / glm::dot(rectangle.along, rectangle.along)) < limit;
}

}  // namespace

int RowsCoveredFromBottom(std::span<const glm::mat4> planes, const glm::mat4& viewProjection, glm::vec3 eye,
                          int height) {
  if (height <= 0) return 0;
  std::vector<Rectangle> rectangles;
  for (const glm::mat4& model : planes) {
    if (const std::optional<Rectangle> rectangle = FrontRectangle(model, eye))
      rectangles.push_back(*rectangle);
  }
  if (rectangles.empty()) return 0;
  const glm::mat4 inverse = glm::inverse(viewProjection);
  const auto rowY = [&](int row) {
    return 2.0f * static_cast<float>(row) / static_cast<float>(height) - 1.0f;
  };
  // The rays along the band's lower edge are the last band's upper ones.
  std::array<Ray, 2> lower{RayThrough(inverse, eye, -1, -1), RayThrough(inverse, eye, 1, -1)};
  int covered = 0;
  while (covered < height) {
    const int top = std::min(covered + kSkyCoverBand, height);
    const std::array<Ray, 2> upper{RayThrough(inverse, eye, -1, rowY(top)),
                                   RayThrough(inverse, eye, 1, rowY(top))};
    const bool held = std::any_of(rectangles.begin(), rectangles.end(), [&](const Rectangle& rectangle) {
      return Meets(rectangle, eye, lower[0]) && Meets(rectangle, eye, lower[1]) &&
             Meets(rectangle, eye, upper[0]) && Meets(rectangle, eye, upper[1]);
    });
    if (!held) break;
    covered = top;
    lower = upper;
  }
  return covered;
}

}  // namespace engine::render::detail
