/*
 * Compares RowsCoveredFromBottom, which tells how many rows at the bottom of the view are hidden
 * by planes, with a slow count made by casting a ray through every pixel centre. RayHitsAPlane
 * decides one pixel, RowsSeenCovered turns that into rows, and the main test runs both answers
 * over the scenes in Cases. The fast answer may fall a little short, but it may not go past the
 * ray count. The last two tests cover empty input and planes that are no rectangles.
 */
#include "engine/render/detail/sky_cover.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/render/render.h"

namespace engine::render::detail {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;

// The model matrix of a unit square in local X and Z, centred on the origin with its front towards
// +Y. Scale comes first, then the turn, then the move, so the size is measured along the plane's
// own axes.
glm::mat4 Plane(glm::vec3 centre, glm::vec2 size, glm::quat turn = glm::quat(1, 0, 0, 0)) {
  return glm::translate(glm::mat4(1), centre) * glm::mat4_cast(turn) *
         glm::scale(glm::mat4(1), {size.x, 1, size.y});
}

glm::mat4 ViewProjection(const Camera& camera) {
  return ProjectionMatrix(camera, static_cast<float>(kWidth) / kHeight) * ViewMatrix(camera);
}

// Whether the ray through the viewport point (x, y in pixels from the bottom left) meets the front
// of one of the planes between the near and the far plane: the pixel shows that plane.
bool RayHitsAPlane(const std::vector<glm::mat4>& planes, const Camera& camera, float x, float y) {
  const glm::mat4 inverse = glm::inverse(ViewProjection(camera));
  // Pixels to the range -1 to 1 in which the inverse matrix expects them: with a width of 320, x =
  // 80 gives -0.5.
  const glm::vec2 ndc{2 * x / kWidth - 1, 2 * y / kHeight - 1};
  const glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1, 1);
  const glm::vec4 farPoint = inverse * glm::vec4(ndc, 1, 1);
  const glm::vec3 from = glm::vec3(nearPoint) / nearPoint.w;
  const glm::vec3 to = glm::vec3(farPoint) / farPoint.w;
  for (const glm::mat4& plane : planes) {
    const glm::mat4 local = glm::inverse(plane);
    const glm::vec3 a = glm::vec3(local * glm::vec4(from, 1));
    const glm::vec3 b = glm::vec3(local * glm::vec4(to, 1));
    if (!(a.y > 0 && b.y < 0)) continue;  // from the front, through it before the far plane
    // The heights give the share of the way to the plane: from a.y = 2 to b.y = -6 it is 2 / 8, a
    // quarter. The check above keeps the divisor above zero.
    const glm::vec3 hit = a + (b - a) * (a.y / (a.y - b.y));
    if (std::abs(hit.x) <= 0.5f && std::abs(hit.z) <= 0.5f) return true;
  }
  return false;
}

// Rows from the bottom whose every pixel centre shows a plane.
int RowsSeenCovered(const std::vector<glm::mat4>& planes, const Camera& camera) {
  for (int row = 0; row < kHeight; ++row) {
    for (int x = 0; x < kWidth; ++x) {
      // The first pixel that shows no plane ends the count, so a covered row above a gap does not
      // add to it.
      if (!RayHitsAPlane(planes, camera, x + 0.5f, row + 0.5f)) return row;
    }
  }
  return kHeight;
}

struct Case {
  const char* name;
  std::vector<glm::mat4> planes;
  Camera camera;
  int fewest;  // the rows the answer must reach at least
};

Camera Rolled(Camera camera, float degrees) {
  // Multiplied on the right, the roll is about the camera's own viewing axis, so it still looks
  // the same way.
  camera.rotation = camera.rotation * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
  return camera;
}

Camera WithFar(Camera camera, float far) {
  camera.farPlane = far;
  return camera;
}

// Half a turn about X points the plane's front down, so a camera above it sees the back.
const glm::quat kFlipped = glm::angleAxis(glm::radians(180.0f), glm::vec3(1, 0, 0));
const glm::mat4 kGround = Plane({0, 0, 0}, {400, 400});

std::vector<Case> Cases() {
  const Camera street = LookAt({0, 8, -20}, {0, 2, 20});
  return {
      {"ground ahead and below", {kGround}, street, kHeight / 3},
      {"the ground past the far plane leaves the sky above it", {kGround}, WithFar(street, 60), 8},
      {"a rolled camera sees the horizon slanted", {kGround}, Rolled(street, 20), 8},
      {"looking straight down", {kGround}, LookAt({0, 30, 0}, {0, 0, 0.01f}), kHeight},
      {"the ground's back, seen from below", {Plane({0, 0, 0}, {400, 400}, kFlipped)}, street, 0},
      {"the camera under the ground", {kGround}, LookAt({0, -5, -20}, {0, -8, 20}), 0},
      {"a patch too small to reach the edges", {Plane({0, 0, 10}, {4, 400})}, street, 0},
      {"a strip in front of a larger ground, each covering a part",
       {Plane({0, 0.05f, 0}, {40, 400}), Plane({0, 0, 0}, {400, 60})},
       street,
       8},
      {"looking up at the sky", {kGround}, LookAt({0, 2, 0}, {0, 40, 20}), 0},
  };
}

TEST(SkyCover, RowsCoveredAreTheBottomRowsEveryPixelOfWhichShowsAPlane) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const int covered = RowsCoveredFromBottom(c.planes, ViewProjection(c.camera), c.camera.position, kHeight);
    const int seen = RowsSeenCovered(c.planes, c.camera);
    // Never a row where the sky shows; short of the true edge by less than two bands.
    EXPECT_LE(covered, seen);
    // The lower limit stays at 0 when fewer than two bands are seen, so a scene with little cover
    // may be answered with 0.
    EXPECT_GE(covered, std::min(seen, std::max(0, seen - 2 * kSkyCoverBand)));
    EXPECT_GE(covered, c.fewest);
    // Cover grows in whole bands, except that the full height need not be a multiple of one.
    EXPECT_TRUE(covered == kHeight || covered % kSkyCoverBand == 0) << covered;
  }
}

TEST(SkyCover, NothingIsCoveredWithoutPlanesOrRows) {
  const Camera camera = LookAt({0, 8, -20}, {0, 2, 20});
  EXPECT_EQ(RowsCoveredFromBottom({}, ViewProjection(camera), camera.position, kHeight), 0);
  const std::vector<glm::mat4> planes{kGround};
  EXPECT_EQ(RowsCoveredFromBottom(planes, ViewProjection(camera), camera.position, 0), 0);
}

TEST(SkyCover, PlanesThatAreNotRectanglesCoverNothing) {
  const Camera down = LookAt({0, 30, 0}, {0, 0, 0.01f});
  glm::mat4 sheared = kGround;
  // The X column is (400, 0, 0) and the Z column becomes (200, 0, 400). Their dot product is 80000
  // instead of 0, so the plane is a parallelogram.
  sheared[2] += sheared[0] * 0.5f;  // local Z leans towards local X
  glm::mat4 flat = kGround;
  // Without a Z column the square shrinks to a line and its matrix has no inverse.
  flat[2] = glm::vec4(0);
  for (const glm::mat4& plane : {sheared, flat}) {
    const std::vector<glm::mat4> planes{plane};
    EXPECT_EQ(RowsCoveredFromBottom(planes, ViewProjection(down), down.position, kHeight), 0);
  }
}

}  // namespace
}  // namespace engine::render::detail
