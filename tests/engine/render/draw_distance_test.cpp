/*
 * Checks the limited view that WithinDrawDistance derives from a frame: a nearer far plane, with
 * fog dense enough to hide the new edge. Limits that are zero, negative or beyond the far plane
 * must change nothing. Scene builds the input, and FogShare works out the fog separately, so the
 * test can judge the density by its effect.
 */
#include "engine/render/detail/draw_distance.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine::render::detail {
namespace {

float FogShare(const Fog& fog, float distance) {
  // Squared exponential fog: density 0.008 at distance 110 gives x = 0.88 and a share of about
  // 0.54.
  const float x = fog.density * distance;
  return 1.0f - std::exp(-x * x);
}

Frame Scene(float farPlane, float fogDensity) {
  Frame frame;
  frame.camera.farPlane = farPlane;
  frame.fog.density = fogDensity;
  // One item is enough to make the later check for an empty list meaningful.
  frame.items.push_back({});
  return frame;
}

TEST(DrawDistance, PullsTheFarPlaneInAndThickensTheFogToHideTheEdge) {
  const Frame seen = WithinDrawDistance(Scene(500, 0.008f), 110);
  EXPECT_FLOAT_EQ(seen.camera.farPlane, 110);
  EXPECT_NEAR(FogShare(seen.fog, 110), kFogAtDrawDistance, 1e-4);
  EXPECT_LT(FogShare(seen.fog, 20), 0.1f) << "what is near stays clear";
  EXPECT_TRUE(seen.items.empty()) << "the caller keeps drawing its own items";
}

TEST(DrawDistance, LeavesTheViewAloneWhereItDoesNotLimitIt) {
  struct Case {
    float farPlane, density, drawDistance;
    float expectFar, expectDensity;
  };
  const Case cases[] = {
      {500, 0.008f, 0, 500, 0.008f},    // no draw distance
      {100, 0.008f, 300, 100, 0.008f},  // beyond the far plane
      {500, 0.05f, 110, 110, 0.05f},    // the scene's fog is already denser: kept
      {500, 0, -5, 500, 0},             // a negative distance means none
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawDistance);
    const Frame seen = WithinDrawDistance(Scene(c.farPlane, c.density), c.drawDistance);
    EXPECT_FLOAT_EQ(seen.camera.farPlane, c.expectFar);
    EXPECT_FLOAT_EQ(seen.fog.density, c.expectDensity);
  }
}

TEST(DrawDistance, NeverPutsTheFarPlaneAtTheNearPlane) {
  Frame frame = Scene(500, 0);
  frame.camera.nearPlane = 0.5f;
  // The limit of 0.1 lies nearer than the near plane at 0.5; used as it stands, it would turn the
  // depth range inside out.
  const Frame seen = WithinDrawDistance(frame, 0.1f);
  EXPECT_GT(seen.camera.farPlane, seen.camera.nearPlane);
  EXPECT_TRUE(std::isfinite(seen.fog.density));
}

}  // namespace
}  // namespace engine::render::detail
