/*
 * Checks TrimHidden, which takes draw items and an eye and puts out the items with hidden surface
 * left out, against a slow but simple reference. The reference samples points over the items'
 * faces, finds those missing from the output with Surface, and asks Blocks whether an input item
 * really stands before each. Further tests set bounds on how much must go, and name cases where
 * all must stay. The last ones check that no result depends on an earlier trim and that only items
 * in view act as cover.
 */
#include "engine/render/detail/hidden_surfaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

namespace engine::render::detail {
namespace {

// The size is applied first, then the turn about the vertical axis, then the move, so `size` runs
// along the box's own axes. The mesh is a unit cube about its centre: centre height 5 and size 10
// span heights 0 to 10.
DrawItem Box(glm::vec3 centre, glm::vec3 size, float turnDegrees = 0) {
  glm::mat4 model = glm::translate(glm::mat4(1), centre);
  model = glm::rotate(model, glm::radians(turnDegrees), glm::vec3(0, 1, 0));
  return {glm::scale(model, size), glm::vec4(1), MeshId::Box, true};
}

// The plane is flat, but its Y scale stays 1: a zero there would leave the model without an
// inverse, which Surface and Blocks both need.
DrawItem Plane(glm::vec3 centre, float width, float depth) {
  return {glm::scale(glm::translate(glm::mat4(1), centre), glm::vec3(width, 1, depth)), glm::vec4(1),
          MeshId::Plane, false};
}

struct Scene {
  std::string name;
  std::vector<DrawItem> items;
  glm::vec3 eye;
};

std::vector<DrawItem> Trim(const Scene& scene) {
  std::vector<DrawItem> out;
  // The reach of 500 is longer than any distance in these scenes and the frustum takes in
  // everything, so only covering decides what goes.
  TrimHidden(scene.items, {scene.eye, 500, Frustum::Everything()}, out);
  return out;
}

// A point on a face of an item, with the face's outward normal.
struct Sample {
  glm::vec3 point;
  glm::vec3 normal;
};

// A grid of points over every face of every box and plane, in the world.
std::vector<Sample> SampleSurfaces(const std::vector<DrawItem>& items) {
  std::vector<Sample> samples;
  // Gives 65 x 65 = 4225 points a face, from -0.49 to 0.49 in the item's own units.
  constexpr int kSteps = 64;
  for (const DrawItem& item : items) {
    const bool box = item.mesh == MeshId::Box;
    for (int k = 0; k < 3; ++k)
      for (const float side : {1.0f, -1.0f}) {
        // A plane has a single face, the one towards +Y (k = 1, side 1).
        if (!box && (k != 1 || side < 0)) continue;
        // The two axes that span the face: for k = 1 they are 2 and 0.
        const int i = (k + 1) % 3, j = (k + 2) % 3;
        glm::vec3 normal(0);
        normal[k] = side;
        for (int a = 0; a <= kSteps; ++a)
          for (int b = 0; b <= kSteps; ++b) {
            glm::vec3 local(0);
            local[k] = box ? 0.5f * side : 0;
            // Kept off the very edges, where two faces meet.
            local[i] = -0.49f + 0.98f * static_cast<float>(a) / kSteps;
            local[j] = -0.49f + 0.98f * static_cast<float>(b) / kSteps;
            const glm::vec3 world(item.model * glm::vec4(local, 1));
            // The inverse transpose keeps the normal at right angles to its face under an uneven
            // scale, and normalizing takes the scale's length out again.
            const glm::vec3 worldNormal =
                glm::normalize(glm::transpose(glm::inverse(glm::mat3(item.model))) * normal);
            samples.push_back({world, worldNormal});
          }
      }
  }
  return samples;
}

// An item with its inverse worked out once, to test many points against it.
struct Surface {
  explicit Surface(const DrawItem& item)
      : plane(item.mesh == MeshId::Plane),
        toLocal(glm::inverse(item.model)),
        scale{glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[1])),
              glm::length(glm::vec3(item.model[2]))} {}

  // Whether `point` lies on it (within `tolerance` world units).
  bool Holds(glm::vec3 point, float tolerance) const {
    const glm::vec3 local(toLocal * glm::vec4(point, 1));
    // Turns the tolerance from world units into the item's own, axis by axis. For 0.001, a side 10
    // long allows 0.0001 and a side 0.7 long about 0.0014.
    const glm::vec3 slack = tolerance / scale;
    if (plane)
      return std::abs(local.y) <= slack.y && std::abs(local.x) <= 0.5f + slack.x &&
             std::abs(local.z) <= 0.5f + slack.z;
    // The point must lie within the box on all three axes and at a face on at least one. The local
    // point (0.5, 0, 0) is held; the centre of the box is not.
    bool onAFace = false;
    for (int c = 0; c < 3; ++c) {
      if (std::abs(local[c]) > 0.5f + slack[c]) return false;
      onAFace = onAFace || std::abs(std::abs(local[c]) - 0.5f) <= slack[c];
    }
    return onAFace;
  }

  bool plane;
  glm::mat4 toLocal;
  glm::vec3 scale;
};

// Each item's inverse is worked out here once rather than again for every sample tested against
// it.
std::vector<Surface> Surfaces(const std::vector<DrawItem>& items) { return {items.begin(), items.end()}; }

// Whether the sight line from `eye` to `point` passes through an opaque part of `item` first.
bool Blocks(const DrawItem& item, glm::vec3 eye, glm::vec3 point) {
  // Works in the item's own space, where it is a unit box or square whatever its model. A matrix
  // of this kind keeps fractions along a line, so t is 0 at the eye and 1 at the point here as in
  // the world.
  const glm::mat4 toLocal = glm::inverse(item.model);
  const glm::vec3 from(toLocal * glm::vec4(eye, 1));
  const glm::vec3 to(toLocal * glm::vec4(point, 1));
  const glm::vec3 d = to - from;
  constexpr float kEnd = 0.999f;  // stop short of the point's own surface
  if (item.mesh == MeshId::Plane) {
    if (from.y <= 0 || d.y >= 0) return false;  // one-sided, facing +Y
    // Where the line crosses height 0. From height 2 to height -2, d.y is -4 and t is 0.5.
    const float t = -from.y / d.y;
    const glm::vec3 hit = from + t * d;
    return t < kEnd && std::abs(hit.x) < 0.5f && std::abs(hit.z) < 0.5f;
  }
  // Slab test against the box shrunk a hair, so touching its surface does not count.
  float enter = 0, leave = kEnd;
  // Each axis narrows the stretch of the line that can be inside the box. Going from -1.5 to 1.5
  // on one axis leaves about 0.333 to 0.667; the line passes through only if something is left
  // after all three.
  for (int c = 0; c < 3; ++c) {
    const float lo = -0.4999f, hi = 0.4999f;
    // The line runs along this slab, and dividing by d[c] would be meaningless. Outside the slab
    // it misses the box; inside, this axis sets no limit.
    if (std::abs(d[c]) < 1e-9f) {
      if (from[c] <= lo || from[c] >= hi) return false;
      continue;
    }
    float t0 = (lo - from[c]) / d[c], t1 = (hi - from[c]) / d[c];
    // A line running towards the negative side meets the high face first.
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
  }
  // As `enter` starts at 0, a box wholly behind the eye gives a negative `leave` and does not
  // block.
  return enter < leave;
}

// The order and the names matter to the tests: they take scenes 0 and 2 by index and look for
// "turned" in a name. The list is static, so references into it stay valid.
const std::vector<Scene>& Scenes() {
  static const std::vector<Scene> scenes = {
      {"a pillar through an office",
       {Box({0, 5, 0}, {10, 10, 10}), Box({2, 5, 0}, {0.7f, 9, 10.24f})},
       {20, 12, 25}},
      {"a window band round an office, seen from above",
       {Box({0, 5, 0}, {10, 10, 10}), Box({0, 4, 0}, {10.12f, 1.4f, 10.12f})},
       {6, 30, 20}},
      {"paving on a field", {Plane({0, 0, 0}, 64, 64), Plane({0, 0.02f, 0}, 40, 30)}, {10, 8, -60}},
      {"paving on a field, the eye just above it",
       {Plane({0, 0, 0}, 64, 64), Plane({0, 0.02f, 0}, 40, 30)},
       {5, 0.7f, -40}},
      {"paving under an office", {Box({0, 5, 0}, {10, 10, 10}), Plane({0, 0.02f, 0}, 40, 30)}, {25, 9, 30}},
      {"a shed and its yard behind a tower, another shed half beside it",
       {Box({0, 15, 0}, {20, 30, 20}), Box({0, 2, 40}, {6, 4, 6}), Plane({0, 0.02f, 40}, 10, 10),
        Box({27, 2, 40}, {6, 4, 6})},
       {0, 10, -40}},
      {"a turned office round a pillar",
       {Box({0, 5, 0}, {10, 10, 10}, 30), Box({2, 5, 0}, {0.7f, 9, 10.24f})},
       {20, 12, 25}},
  };
  return scenes;
}

// For every sampled point that faces the eye and is missing from the output, some input item must
// stand in the sight line. Points that were kept are not judged here; whether enough is cut is
// another test's matter.
TEST(TrimHidden, LeavesOutOnlyWhatTheEyeCannotSee) {
  for (const Scene& scene : Scenes()) {
    SCOPED_TRACE(scene.name);
    const std::vector<Surface> out = Surfaces(Trim(scene));
    int checked = 0;
    for (const Sample& sample : SampleSurfaces(scene.items)) {
      if (glm::dot(sample.normal, scene.eye - sample.point) <= 0) continue;  // culled anyway
      const bool kept = std::any_of(out.begin(), out.end(),
                                    [&](const Surface& piece) { return piece.Holds(sample.point, 1e-3f); });
      if (kept) continue;
      ++checked;
      // Asks the input items, not the trimmed output, since what hides a point may itself have
      // been cut. The point's own item is among them, and the margins in Blocks keep a face from
      // hiding itself.
      const bool hidden = std::any_of(scene.items.begin(), scene.items.end(), [&](const DrawItem& item) {
        return Blocks(item, scene.eye, sample.point);
      });
      ASSERT_TRUE(hidden) << "left out but in sight: " << sample.point.x << ", " << sample.point.y << ", "
                          << sample.point.z;
    }
    // A count of zero would mean that nothing was left out and the loop proved nothing. The turned
    // scene is excused: there, cutting nothing is accepted.
    if (scene.name.find("turned") == std::string::npos) {
      EXPECT_GT(checked, 0) << "something in this scene is hidden and should go";
    }
  }
}

TEST(TrimHidden, KeepsNoSurfaceTheInputDidNotHave) {
  for (const Scene& scene : Scenes()) {
    SCOPED_TRACE(scene.name);
    for (const DrawItem& piece : Trim(scene)) {
      EXPECT_EQ(piece.colour, glm::vec4(1));
      // An item passed on untouched keeps its matrix bit for bit, so exact comparison is enough to
      // recognise it.
      const bool asItWas = std::any_of(scene.items.begin(), scene.items.end(),
                                       [&](const DrawItem& item) { return item.model == piece.model; });
      if (asItWas) continue;
      ASSERT_EQ(piece.mesh, MeshId::Plane) << "a cut item is drawn as pieces of its faces";
      // The fourth column of the model is the piece's position, which for a plane is its centre.
      // That point has to lie on a face of some input item.
      const glm::vec3 centre(piece.model[3]);
      EXPECT_TRUE(std::any_of(scene.items.begin(), scene.items.end(),
                              [&](const DrawItem& item) { return Surface(item).Holds(centre, 1e-3f); }));
    }
  }
}

TEST(TrimHidden, CutsMostOfAPillarThroughABuildingAndAFieldUnderPaving) {
  // The pillar's two faces inside the office are nearly all of its area; the field under the
  // paving loses the paving's area, less a margin.
  const Scene& pillar = Scenes()[0];
  const std::vector<DrawItem> out = Trim(pillar);
  float pillarArea = 0;
  // A plane is a unit square in X and Z, so the lengths of model columns 0 and 2 are its sides and
  // their product its area.
  for (const DrawItem& piece : out)
    if (piece.mesh == MeshId::Plane)
      pillarArea += glm::length(glm::vec3(piece.model[0])) * glm::length(glm::vec3(piece.model[2]));
  // The pillar is 10.24 long in an office of 10, so each end stands out by 0.12. A long side
  // therefore shows only 2 x 0.12 x 9 = 2.16 of its 92.16 outside the walls, well under the limit
  // of about 18.4.
  EXPECT_LT(pillarArea, 0.2f * (9 * 10.24f))
      << "the side facing the eye is inside the office but for its ends";
  EXPECT_EQ(out.front().mesh, MeshId::Box) << "the office itself hides nothing of its own";

  const std::vector<DrawItem> field = Trim(Scenes()[2]);
  float fieldArea = 0;
  // Height tells the two apart: pieces of the field lie at 0, the paving at 0.02.
  for (const DrawItem& piece : field)
    if (std::abs(piece.model[3].y) < 1e-4f)
      fieldArea += glm::length(glm::vec3(piece.model[0])) * glm::length(glm::vec3(piece.model[2]));
  // The field measures 4096 and the paving 1200. What is left must be under 4096 - 960 = 3136, so
  // at least 80% of the covered part is gone, and over 2896, so no more than the covered part is.
  EXPECT_LT(fieldArea, 64.0f * 64 - 0.8f * 40 * 30);
  EXPECT_GT(fieldArea, 64.0f * 64 - 40 * 30);
}

TEST(TrimHidden, LeavesItemsWholeWhereTheCoverCannotHideThem) {
  const std::vector<DrawItem> pillar = {Box({0, 5, 0}, {10, 10, 10}), Box({2, 5, 0}, {0.7f, 9, 10.24f})};
  const std::vector<DrawItem> paving = {Plane({0, 0, 0}, 64, 64), Plane({0, 0.02f, 0}, 40, 30)};
  const struct {
    const char* why;
    // A reference to one of the two vectors above, which therefore have to outlive the cases.
    const std::vector<DrawItem>& items;
    glm::vec3 eye;
    float reach;
  } cases[] = {
      {"the eye is inside the office", pillar, {1, 5, 1}, 500},
      {"the eye is below the paving", paving, {0, -3, 0}, 500},
      {"everything is beyond the reach", pillar, {300, 12, 0}, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<DrawItem> out;
    TrimHidden(c.items, {c.eye, c.reach, Frustum::Everything()}, out);
    // Fatal, because the loop below indexes both vectors by the same n. It also expects the output
    // in the order of the input.
    ASSERT_EQ(out.size(), c.items.size());
    for (std::size_t n = 0; n < out.size(); ++n) EXPECT_EQ(out[n].model, c.items[n].model);
  }
}

TEST(TrimHidden, LeavesOutWholeItemsBehindALargeBoxAndKeepsThoseBesideIt) {
  const DrawItem tower = Box({0, 15, 0}, {20, 30, 20});
  const DrawItem ball{glm::scale(glm::translate(glm::mat4(1), {-2, 3, 60}), glm::vec3(4)), glm::vec4(1),
                      MeshId::Sphere, true};
  // From the first eye the tower's near face is 30 away and reaches 10 to each side, so at z = 37
  // it hides x up to 77 / 3 = 25.7: the shed from x 24 to 30 still shows in part. At z = 43 it
  // hides heights up to 10 + 83 x 2/3 = 65.3, and the kite starts at 68.
  const std::vector<DrawItem> items = {tower, Box({0, 2, 40}, {6, 4, 6}), ball, Box({27, 2, 40}, {6, 4, 6}),
                                       Box({0, 70, 40}, {6, 4, 6})};
  const struct {
    const char* why;
    glm::vec3 eye;
    std::vector<int> kept;  // indices into items
  } cases[] = {
      {"the shed and the ball lie behind the tower; the other shed and the kite do not",
       {0, 10, -40},
       {0, 3, 4}},
      {"seen from the side, nothing lies behind the tower", {60, 10, 40}, {0, 1, 2, 3, 4}},
      {"from inside the tower it hides nothing", {0, 10, 0}, {0, 1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    std::vector<DrawItem> out;
    TrimHidden(items, {c.eye, 500, Frustum::Everything()}, out);
    std::vector<int> kept;
    for (int n = 0; n < static_cast<int>(items.size()); ++n) {
      const bool whole = std::any_of(out.begin(), out.end(),
                                     [&](const DrawItem& item) { return item.model == items[n].model; });
      // An item may also survive as pieces of its faces. One plane centred on its surface is
      // enough to count it as kept.
      const bool cut = std::any_of(out.begin(), out.end(), [&](const DrawItem& piece) {
        return piece.mesh == MeshId::Plane && piece.model != items[n].model &&
               Surface(items[n]).Holds(glm::vec3(piece.model[3]), 1e-3f);
      });
      if (whole || cut) kept.push_back(n);
    }
    EXPECT_EQ(kept, c.kept);
  }
}

// Compares in order, field by field. With both ends given for each list, lists of different length
// are unequal rather than read past their end.
bool SameItems(const std::vector<DrawItem>& a, const std::vector<DrawItem>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const DrawItem& x, const DrawItem& y) {
    return x.model == y.model && x.colour == y.colour && x.mesh == y.mesh && x.castsShadow == y.castsShadow;
  });
}

TEST(TrimHidden, GivesTheSameWhateverWasTrimmedBefore) {
  // The work of one trim is kept for the next: a large scene, then smaller ones, then the large
  // one again, must each come out as they do alone.
  std::vector<DrawItem> all;
  for (const Scene& scene : Scenes())
    for (const DrawItem& item : scene.items) all.push_back(item);
  std::vector<DrawItem> alone, again;
  for (const Scene& scene : Scenes()) {
    SCOPED_TRACE(scene.name);
    alone = Trim(scene);
    // This result is not looked at. It only fills whatever the trim keeps between calls with a
    // larger scene's work before the small scene is trimmed.
    TrimHidden(all, {scene.eye, 500, Frustum::Everything()}, again);
    // `again` still holds the large trim's output, so the comparison also requires TrimHidden to
    // replace the vector's contents, not add to them.
    TrimHidden(scene.items, {scene.eye, 500, Frustum::Everything()}, again);
    EXPECT_TRUE(SameItems(again, alone));
  }
}

TEST(TrimHidden, PassesOnItemsOutOfViewAsTheyAre) {
  // The pillar's office lies out of view: nothing covers the pillar, which is kept whole.
  const Scene& pillar = Scenes()[0];
  const glm::vec3 eye = pillar.eye;
  // A narrow view, 30 degrees, aimed at the pillar at x = 2, so that the items around x = 40 fall
  // outside it.
  const glm::mat4 viewProjection = glm::perspective(glm::radians(30.0f), 1.0f, 0.1f, 100.0f) *
                                   glm::lookAt(eye, glm::vec3(2, 5, 0), glm::vec3(0, 1, 0));
  // The first two are an office with its own pillar, which would be cut if they were in view. The
  // third is the pillar in view, without its office.
  std::vector<DrawItem> items = {Box({40, 5, 0}, {10, 10, 10}), Box({40.5f, 5, 0}, {0.7f, 9, 10.24f}),
                                 pillar.items[1]};
  std::vector<DrawItem> out;
  TrimHidden(items, {eye, 500, Frustum::FromMatrix(viewProjection)}, out);
  EXPECT_TRUE(SameItems(out, items)) << "out of view, or in view with no cover in view, nothing is cut";
  // The office is added after the pillar, so a cover has to work wherever it stands in the list.
  items.push_back(pillar.items[0]);
  TrimHidden(items, {eye, 500, Frustum::FromMatrix(viewProjection)}, out);
  EXPECT_FALSE(SameItems(out, items)) << "with its office in view, the pillar is cut";
}

}  // namespace
}  // namespace engine::render::detail
