#include "engine/render/detail/shadow_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine::render::detail {
namespace {

constexpr int kMapSize = 2048;
constexpr float kDistance = 70;

bool InsideMap(const ShadowFit& fit, glm::vec3 world) {
  const glm::vec4 clip = fit.lightViewProjection * glm::vec4(world, 1);
  const glm::vec3 p = glm::vec3(clip) / clip.w;
  return std::abs(p.x) <= 1 && std::abs(p.y) <= 1 && std::abs(p.z) <= 1;
}

TEST(ShadowFit, CoversWhatTheCameraSeesBeforeShadowsFadeOut) {
  const Camera camera = LookAt({0, 15, -30}, {0, 0, 0});
  const ShadowFit fit = FitShadow(camera, {0.4f, -1, 0.3f}, kDistance, kMapSize);
  EXPECT_LT(fit.fadeStart, fit.fadeEnd);
  // Points along view rays up to the fade end, in the middle and towards the corners of the view.
  const glm::vec3 rays[] = {{0, 0, 1}, {0.45f, 0.25f, 1}, {-0.45f, -0.25f, 1}, {0.45f, -0.25f, 1}};
  for (const glm::vec3 ray : rays) {
    const glm::vec3 direction = camera.rotation * glm::normalize(ray);
    for (float d = 1; d <= fit.fadeEnd; d += 4) {
      ASSERT_TRUE(InsideMap(fit, camera.position + direction * d)) << "at distance " << d;
    }
  }
  // A tall caster between the light and the covered area still lands in the map.
  EXPECT_TRUE(InsideMap(fit, glm::vec3(0, 40, 0) - glm::vec3(0.4f, -1, 0.3f) * 5.0f));
}

TEST(ShadowFit, KeepsTheWorldOnTheTexelGridWhileTheCameraMoves) {
  for (float x = 0; x < 2; x += 0.37f) {
    const ShadowFit fit = FitShadow(LookAt({x, 10, -20}, {x, 0, 0}), {0.4f, -1, 0.3f}, kDistance, kMapSize);
    const glm::vec2 texels = glm::vec2(fit.lightViewProjection * glm::vec4(0, 0, 0, 1)) * (kMapSize * 0.5f);
    EXPECT_NEAR(texels.x, std::round(texels.x), 1e-2);
    EXPECT_NEAR(texels.y, std::round(texels.y), 1e-2);
  }
}

}  // namespace
}  // namespace engine::render::detail
