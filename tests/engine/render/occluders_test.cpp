/*
 * Tests occlusion by boxes as seen from one eye point. Build takes the candidate boxes, the eye
 * and a limit on how many to keep; Hide and HideBall then answer for corners or a ball, along with
 * the number of the item they belong to. The cases are plain geometry around one tower, with other
 * boxes added to check which are kept and that their order does not matter.
 */
#include "engine/render/detail/occluders.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine::render::detail {
namespace {

// Spans x and z from -10 to 10 and y from 0 to 30, and belongs to item 7.
constexpr OccluderBox kTower{
    {0, 15, 0}, {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)}, {10, 15, 10}, 7};
constexpr glm::vec3 kEye{0, 10, -40};

TEST(Occluders, HideWhatLiesWhollyInTheShadowOfABoxFromTheEye) {
  Occluders occluders;
  occluders.Build(std::vector<OccluderBox>{kTower}, kEye, 4);
  const struct {
    const char* why;
    std::vector<glm::vec3> corners;
    // The item the corners belong to: a box does not hide its own item, which is why the row with
    // number 7 expects false.
    int item;
    bool hidden;
  } cases[] = {
      {"straight behind", {{0, 10, 30}, {2, 12, 31}}, 1, true},
      {"behind, one corner out past the edge", {{0, 10, 30}, {40, 10, 30}}, 1, false},
      {"in front", {{0, 10, -20}}, 1, false},
      {"inside the box, behind the face it turns to the eye", {{0, 10, 0}}, 1, true},
      {"just beyond the far face, inside the outline", {{0, 10, 11}}, 1, true},
      {"above the top seen from below it", {{0, 60, 30}}, 1, false},
      {"the box's own corners", {{10, 30, 10}, {-10, 0, -10}}, 7, false},
      {"no corners at all", {}, 1, false},
  };
  // From the eye the near face is 30 away and 10 to each side. At z = 30, 70 away, its shadow
  // reaches 10 * 70 / 30 = 23.3 sideways, so a corner at x = 40 shows.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(occluders.Hide(c.corners, c.item), c.hidden);
  }
  EXPECT_TRUE(occluders.HideBall({0, 10, 40}, 3, 1));
  EXPECT_FALSE(occluders.HideBall({0, 10, 40}, 30, 1)) << "a ball larger than the outline shows";
}

TEST(Occluders, KeepTheLargestBoxesInViewAndNoneHoldingTheEye) {
  const OccluderBox shed{{0, 2, 20}, kTower.axis, {1, 1, 1}, 3};
  Occluders occluders;
  // With room for one box the shed comes first in the list, yet the tower must win. The shed's top
  // is far below the line to the tested point, so it could not hide it.
  occluders.Build(std::vector<OccluderBox>{shed, kTower}, kEye, 1);
  EXPECT_TRUE(occluders.Hide(std::vector<glm::vec3>{{0, 10, 30}}, 1)) << "the tower is kept over the shed";
  occluders.Build(std::vector<OccluderBox>{kTower}, {0, 10, 0}, 4);
  EXPECT_FALSE(occluders.Hide(std::vector<glm::vec3>{{0, 10, 30}}, 1)) << "the eye is inside";
}

TEST(Occluders, HideBehindAnyOfSeveralBoxesWhateverTheirOrder) {
  // A shed between the eye and the tower, and a wall far behind the tower: what lies behind each
  // is hidden, what lies between them is not, however the boxes are given.
  const OccluderBox shed{{0, 2, -20}, kTower.axis, {2, 2, 2}, 3};
  // Its near face is at z = 78, so the point at z = 40 is in front of it.
  const OccluderBox wall{{0, 15, 80}, kTower.axis, {40, 15, 2}, 5};
  const struct {
    const char* why;
    glm::vec3 at;
    bool hidden;
  } cases[] = {
      {"right behind the shed, nearer than the tower", {0, 2.5f, -15}, true},
      {"beside the shed, in front of the tower", {6, 2, -15}, false},
      {"behind the tower", {0, 10, 30}, true},
      {"beside the tower, in front of the wall", {35, 10, 40}, false},
      {"behind the wall", {35, 10, 120}, true},
  };
  const std::vector<OccluderBox> orders[] = {
      {shed, kTower, wall}, {wall, kTower, shed}, {kTower, wall, shed}};
  for (const std::vector<OccluderBox>& boxes : orders) {
    Occluders occluders;
    occluders.Build(boxes, kEye, 4);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.why);
      EXPECT_EQ(occluders.Hide(std::vector<glm::vec3>{c.at}, 1), c.hidden);
      EXPECT_EQ(occluders.HideBall(c.at, 0.1f, 1), c.hidden);
    }
  }
}

}  // namespace
}  // namespace engine::render::detail
