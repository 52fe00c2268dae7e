/*
 * Pins down the conventions of the camera functions: +Z ahead, +X right and +Y up in view space,
 * pixel y growing downward, and clip depth running from -1 to 1. Cameras come from LookAt or the
 * defaults, and known points are sent through the viewport, view or projection step and compared
 * with positions worked out by hand. The tolerances leave room for float rounding only.
 */
#include <gtest/gtest.h>

#include "engine/render/render.h"

namespace engine::render {
namespace {

constexpr glm::vec2 kViewport{1280, 720};

struct ScreenCase {
  const char* name;
  Camera camera;
  glm::vec3 point;
  int side;   // -1 left of the centre, +1 right of it
  int above;  // -1 below the centre, +1 above it, 0 on the middle row
};

TEST(CameraMath, WorldAxesLandOnTheExpectedSideOfTheScreen) {
  const Camera alongZ = LookAt({0, 0, 0}, {0, 0, 1});
  const Camera alongMinusZ = LookAt({0, 0, 0}, {0, 0, -1});
  const Camera alongX = LookAt({0, 0, 0}, {1, 0, 0});
  const ScreenCase cases[] = {
      {"+X seen along +Z is right", alongZ, {2, 0, 10}, +1, 0},
      {"-X seen along +Z is left", alongZ, {-2, 0, 10}, -1, 0},
      {"+Y is up", alongZ, {0, 2, 10}, 0, +1},
      {"+X seen along -Z is left", alongMinusZ, {2, 0, -10}, -1, 0},
      // Looking along +X, +Z (the old forward) is on the left, as in any left-handed frame.
      {"-Z seen along +X is right", alongX, {10, 0, -2}, +1, 0},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.name);
    const glm::vec3 at = WorldToViewport(c.camera, c.point, kViewport);
    EXPECT_GT(at.z, 0) << "in front of the camera";
    // The y difference is reversed so that up counts as positive: a point at pixel row 300 gives
    // 360 - 300 = 60, above the centre.
    const float dx = at.x - kViewport.x / 2, dy = kViewport.y / 2 - at.y;
    // Off-centre means by a clear margin; centred means to the hundredth of a pixel.
    const auto expectSide = [](float offset, int sign) {
      if (sign == 0) {
        EXPECT_NEAR(offset, 0, 0.01);
      } else {
        // Multiplying by the sign lets one comparison serve both sides: an offset of -50 with sign
        // -1 becomes 50 and passes, while +50 becomes -50 and fails.
        EXPECT_GT(offset * static_cast<float>(sign), 10);
      }
    };
    expectSide(dx, c.side);
    expectSide(dy, c.above);
  }
}

TEST(CameraMath, IdentityRotationLooksAlongPlusZ) {
  const Camera camera;
  const glm::vec3 at = WorldToViewport(camera, {0, 0, 5}, kViewport);
  EXPECT_NEAR(at.x, 640, 1e-3);
  EXPECT_NEAR(at.y, 360, 1e-3);
  EXPECT_NEAR(at.z, 5, 1e-4);
  // The returned z keeps its sign, which is how a caller tells a point behind the camera from one
  // ahead.
  EXPECT_LT(WorldToViewport(camera, {0, 0, -5}, kViewport).z, 0) << "behind the camera";
}

TEST(CameraMath, ViewMatrixPutsTheCameraAtTheOriginLookingAlongPlusZ) {
  const Camera camera = LookAt({3, 4, -7}, {-2, 1, 5});
  const glm::mat4 view = ViewMatrix(camera);
  const glm::vec4 eye = view * glm::vec4(camera.position, 1);
  EXPECT_NEAR(glm::length(glm::vec3(eye)), 0, 1e-4);
  const glm::vec3 ahead = glm::vec3(view * glm::vec4(-2, 1, 5, 1));
  EXPECT_NEAR(ahead.x, 0, 1e-4);
  EXPECT_NEAR(ahead.y, 0, 1e-4);
  // The view matrix only rotates and moves, so distance survives: target minus eye is (-5, -3,
  // 12), about 13.34 units, all of it along +Z.
  EXPECT_NEAR(ahead.z, glm::length(glm::vec3(-5, -3, 12)), 1e-3);
}

TEST(CameraMath, ProjectionMapsNearAndFarToTheClipRange) {
  Camera camera;
  camera.nearPlane = 0.5f;
  camera.farPlane = 200;
  const glm::mat4 projection = ProjectionMatrix(camera, 16.0f / 9.0f);
  const auto depth = [&](float z) {
    const glm::vec4 clip = projection * glm::vec4(0, 0, z, 1);
    // Depth can be compared with the clip range only after the division by w.
    return clip.z / clip.w;
  };
  EXPECT_NEAR(depth(0.5f), -1, 1e-5);
  EXPECT_NEAR(depth(200), 1, 1e-5);
  EXPECT_LT(depth(10), depth(20)) << "farther is deeper";
}

TEST(CameraMath, LookRotationTurnsPlusZOntoForwardAndKeepsUpUp) {
  // The last two are neither level nor unit length. None points straight up or down, where the
  // forward alone does not settle which way is right.
  const glm::vec3 forwards[] = {{0, 0, 1}, {1, 0, 0}, {0, 0, -1}, {1, -1, 2}, {-3, 0.5f, -1}};
  for (const glm::vec3 forward : forwards) {
    const glm::quat rotation = LookRotation(forward);
    const glm::vec3 z = rotation * glm::vec3(0, 0, 1);
    const glm::vec3 x = rotation * glm::vec3(1, 0, 0);
    const glm::vec3 y = rotation * glm::vec3(0, 1, 0);
    EXPECT_NEAR(glm::distance(z, glm::normalize(forward)), 0, 1e-5);
    EXPECT_NEAR(x.y, 0, 1e-5) << "the right axis stays level";
    // A level right axis would also fit a camera rolled upside down; this rules that out.
    EXPECT_GT(y.y, 0) << "the up axis points up";
  }
}

}  // namespace
}  // namespace engine::render
