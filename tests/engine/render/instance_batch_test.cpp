#include "engine/render/detail/instance_batch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/detail/mesh_builder.h"

namespace engine::render::detail {
namespace {

// Items along +Z in front of a camera at the origin; the colour's red channel names the item.
DrawItem Item(MeshId mesh, float z, bool castsShadow = true, float y = 0.5f, float x = 0) {
  return {glm::translate(glm::mat4(1), {x, y, z}), glm::vec4(z, 0, 0, 1), mesh, castsShadow};
}

std::vector<float> Names(const InstanceBatch& batch, Range range) {
  std::vector<float> names;
  for (int i = range.first; i < range.first + range.count; ++i) names.push_back(batch.instances[i].colour.x);
  return names;
}

BatchView CameraAtOrigin() {
  const Camera camera;
  return {Frustum::FromMatrix(ProjectionMatrix(camera, 1) * ViewMatrix(camera)), camera.position, {0, 0, 1}};
}

TEST(InstanceBatch, GroupsItemsByMeshCastersFirstThenNearestFirst) {
  const std::vector<DrawItem> items{Item(MeshId::Sphere, 30), Item(MeshId::Box, 20, false),
                                    Item(MeshId::Box, 40),    Item(MeshId::Sphere, 10, false),
                                    Item(MeshId::Box, 5),     Item(MeshId::Sphere, 6)};
  InstanceBatch batch;
  batch.Build(items, CameraAtOrigin());
  const MeshRanges& box = batch.meshes[static_cast<int>(MeshId::Box)];
  const MeshRanges& sphere = batch.meshes[static_cast<int>(MeshId::Sphere)];
  EXPECT_EQ(Names(batch, box.lit), (std::vector<float>{5, 40, 20}));
  EXPECT_EQ(Names(batch, sphere.lit), (std::vector<float>{6, 30, 10}));
  EXPECT_EQ(batch.meshes[static_cast<int>(MeshId::Cone)].lit.count, 0);
  EXPECT_EQ(batch.blobs.count, 0);
  EXPECT_EQ(batch.culled, 0);
}

// Ground layers a centimetre apart under an eye above them: the top layer goes first whatever
// their centres, so the layers under it fail the depth test instead of being shaded.
TEST(InstanceBatch, StackedPlanesGoTopLayerFirst) {
  const auto plane = [](float name, glm::vec3 at, float size) {
    const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1), at), {size, 1, size});
    return DrawItem{model, glm::vec4(name, 0, 0, 1), MeshId::Plane, false};
  };
  const std::vector<DrawItem> items{plane(0, {0, 0, 0}, 400), plane(2, {3, 0.02f, 40}, 10),
                                    plane(1, {0, 0.01f, 80}, 60), plane(3, {-2, 0.03f, 20}, 2)};
  const Camera camera = LookAt({0, 10, -20}, {0, 0, 10});
  const BatchView view{Frustum::FromMatrix(ProjectionMatrix(camera, 1) * ViewMatrix(camera)), camera.position,
                       camera.rotation * glm::vec3(0, 0, 1)};
  InstanceBatch batch;
  batch.Build(items, view);
  EXPECT_EQ(Names(batch, batch.meshes[static_cast<int>(MeshId::Plane)].lit),
            (std::vector<float>{3, 2, 1, 0}));
}

// A sphere of radius 0.5 at distance z covers 0.5 * 100 / z pixels here: coarse below 10 pixels,
// that is beyond 5 units; with no threshold everything is full.
TEST(InstanceBatch, ItemsSmallOnScreenTakeTheCoarseDetail) {
  const std::vector<DrawItem> items{Item(MeshId::Sphere, 3), Item(MeshId::Sphere, 8), Item(MeshId::Box, 30)};
  BatchView view = CameraAtOrigin();
  view.pixelsPerUnit = 100;
  view.coarseBelowPixels = 10;
  InstanceBatch batch;
  batch.Build(items, view);
  EXPECT_EQ(Names(batch, batch.meshes[GroupOf(MeshId::Sphere, Detail::Full)].lit), (std::vector<float>{3}));
  EXPECT_EQ(Names(batch, batch.meshes[GroupOf(MeshId::Sphere, Detail::Coarse)].lit), (std::vector<float>{8}));
  EXPECT_EQ(Names(batch, batch.meshes[GroupOf(MeshId::Box, Detail::Coarse)].lit), (std::vector<float>{30}));
  view.coarseBelowPixels = 0;
  batch.Build(items, view);
  EXPECT_EQ(Names(batch, batch.meshes[GroupOf(MeshId::Sphere, Detail::Full)].lit),
            (std::vector<float>{3, 8}));
  EXPECT_EQ(batch.meshes[GroupOf(MeshId::Sphere, Detail::Coarse)].lit.count, 0);
}

TEST(InstanceBatch, LeavesOutWhatNoPassCanSee) {
  const std::vector<DrawItem> items{Item(MeshId::Box, 10), Item(MeshId::Box, -10),
                                    Item(MeshId::Box, 10, true, 0, 500),
                                    Item(MeshId::Box, 0.3f, true, 0.3f)};  // around the eye: kept
  InstanceBatch batch;
  batch.Build(items, CameraAtOrigin());
  EXPECT_EQ(Names(batch, batch.meshes[0].lit), (std::vector<float>{0.3f, 10}));
  EXPECT_EQ(batch.culled, 2);
}

// Spheres of radius 0.5 at 100 pixels per unit: 2 pixels at 25 units. Specks below that are not
// drawn, unless the shadow map still needs them; an item the eye stands in is never a speck.
TEST(InstanceBatch, SkipsSpecksBelowTheThreshold) {
  const std::vector<DrawItem> items{Item(MeshId::Sphere, 0.2f), Item(MeshId::Sphere, 24),
                                    Item(MeshId::Sphere, 26), Item(MeshId::Sphere, 60)};
  BatchView view = CameraAtOrigin();
  view.pixelsPerUnit = 100;
  view.skipBelowPixels = 2;
  InstanceBatch batch;
  batch.Build(items, view);
  const MeshRanges& sphere = batch.meshes[GroupOf(MeshId::Sphere, Detail::Full)];
  EXPECT_EQ(Names(batch, sphere.lit), (std::vector<float>{0.2f, 24}));
  EXPECT_EQ(batch.culled, 2);

  view.shadowMap = true;
  batch.Build(items, view);
  EXPECT_EQ(Names(batch, sphere.lit), (std::vector<float>{0.2f, 24}));
  EXPECT_EQ(Names(batch, sphere.shadow), (std::vector<float>{26, 60, 0.2f, 24}));
  EXPECT_EQ(batch.culled, 0);

  view.shadowMap = false;
  view.skipBelowPixels = 0;
  batch.Build(items, view);
  EXPECT_EQ(batch.culled, 0);
}

TEST(InstanceBatch, ShadowRunsHoldCastersTheLightSeesOutsideTheView) {
  BatchView view = CameraAtOrigin();
  view.shadowMap = true;  // the light's volume: everything
  const std::vector<DrawItem> items{Item(MeshId::Box, 10), Item(MeshId::Box, -10),  // behind: shadow only
                                    Item(MeshId::Box, 20, false), Item(MeshId::Box, -20, false)};  // culled
  InstanceBatch batch;
  batch.Build(items, view);
  const MeshRanges& box = batch.meshes[0];
  EXPECT_EQ(Names(batch, box.shadow), (std::vector<float>{-10, 10}));
  EXPECT_EQ(Names(batch, box.lit), (std::vector<float>{10, 20}));
  EXPECT_EQ(batch.culled, 1);
}

TEST(InstanceBatch, BlobsLieUnderCastersInView) {
  BatchView view = CameraAtOrigin();
  view.blobs = true;
  const std::vector<DrawItem> items{
      Item(MeshId::Box, 10),               // standing on the ground: a blob
      Item(MeshId::Box, 11, false),        // casts no shadow
      Item(MeshId::Plane, 12),             // the ground itself
      Item(MeshId::Sphere, 13, true, -5),  // under the ground
      Item(MeshId::Sphere, 14, true, 40),  // far above: faded to nothing
      Item(MeshId::Sphere, -10),           // behind the camera
  };
  InstanceBatch batch;
  batch.Build(items, view);
  ASSERT_EQ(batch.blobs.count, 1);
  const InstanceData& blob = batch.instances[static_cast<std::size_t>(batch.blobs.first)];
  EXPECT_FLOAT_EQ(blob.model[3].z, 10);
  EXPECT_NEAR(blob.model[3].y, 0, 0.05) << "on the ground";
  EXPECT_GT(blob.colour.a, 0);
  EXPECT_GT(blob.model[0].x, 1) << "a little wider than the caster";
}

// Where the drawn items are a trimmed copy of the frame's, the blobs still come from the frame's:
// the same blobs, however the items that are drawn were cut.
TEST(InstanceBatch, BlobsComeFromTheCastersGivenForThemWhenThereAreSome) {
  BatchView view = CameraAtOrigin();
  view.blobs = true;
  const std::vector<DrawItem> casters{Item(MeshId::Box, 10), Item(MeshId::Sphere, 20),
                                      Item(MeshId::Box, 11, false), Item(MeshId::Sphere, -10)};
  InstanceBatch whole;
  whole.Build(casters, view);
  ASSERT_EQ(whole.blobs.count, 2);
  // Drawn instead: the first box left out (hidden) and the sphere as a piece of a plane.
  const std::vector<DrawItem> drawn{Item(MeshId::Plane, 20), Item(MeshId::Box, 11, false)};
  InstanceBatch trimmed;
  trimmed.Build(drawn, view, casters);
  ASSERT_EQ(trimmed.blobs.count, whole.blobs.count);
  for (int i = 0; i < whole.blobs.count; ++i) {
    const InstanceData& want = whole.instances[static_cast<std::size_t>(whole.blobs.first + i)];
    const InstanceData& got = trimmed.instances[static_cast<std::size_t>(trimmed.blobs.first + i)];
    EXPECT_EQ(got.model, want.model);
    EXPECT_EQ(got.colour, want.colour);
  }
  EXPECT_EQ(trimmed.meshes[GroupOf(MeshId::Plane, Detail::Full)].lit.count, 1);
}

TEST(InstanceBatch, BlobsFadeAsTheCasterRises) {
  InstanceData low, high;
  ASSERT_TRUE(BlobUnder(Item(MeshId::Sphere, 0, true, 0.5f), 0, low));
  ASSERT_TRUE(BlobUnder(Item(MeshId::Sphere, 0, true, 1.5f), 0, high));
  EXPECT_GT(low.colour.a, high.colour.a);
}

TEST(InstanceBatch, BoundingRadiusHoldsEveryVertex) {
  for (int m = 0; m < kMeshCount; ++m) {
    DrawItem item = Item(static_cast<MeshId>(m), 0);
    item.model = glm::scale(glm::rotate(glm::mat4(1), 0.7f, glm::vec3(1, 1, 0)), {2, 3, 0.5f});
    float farthest = 0;
    for (const glm::vec3 p : BuildMesh(item.mesh).positions) {
      farthest = std::max(farthest, glm::length(glm::vec3(item.model * glm::vec4(p, 1))));
    }
    EXPECT_GE(BoundingRadius(item), farthest) << "mesh " << m;
  }
}

// Along any line, linear interpolation of the fog between two points VertexFogEdge apart strays
// from the exact fog by no more than the tolerance: the worst case passes through the eye.
TEST(InstanceBatch, FogInterpolatedOverTheVertexFogEdgeStaysWithinTolerance) {
  constexpr float kDensity = 0.008f, kTolerance = 0.02f;
  const float edge = VertexFogEdge(kDensity, kTolerance);
  EXPECT_GT(edge, 20);
  const auto fog = [](float d) { return 1.0f - std::exp(-kDensity * kDensity * d * d); };
  float worst = 0;
  for (float nearest : {0.0f, 10.0f, 60.0f, 150.0f}) {                  // the line's distance from the eye
    for (float start = -2 * edge; start <= edge; start += edge / 16) {  // where the edge lies on it
      for (float t = 0; t <= 1; t += 1.0f / 32) {
        const auto at = [&](float along) { return fog(std::hypot(nearest, along)); };
        const float exact = at(start + t * edge);
        const float interpolated = (1 - t) * at(start) + t * at(start + edge);
        worst = std::max(worst, std::abs(interpolated - exact));
      }
    }
  }
  EXPECT_LE(worst, kTolerance);
  EXPECT_GT(worst, kTolerance / 2) << "the bound is not needlessly tight";
  EXPECT_TRUE(std::isinf(VertexFogEdge(0, kTolerance))) << "no fog, no limit";
}

TEST(InstanceBatch, ItemsWithShortTrianglesAreFoggedPerVertex) {
  const auto scaled = [](MeshId mesh, float name, glm::vec3 scale) {
    const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1), {0, 0, 30}), scale);
    return DrawItem{model, glm::vec4(name, 0, 0, 1), mesh, false};
  };
  const struct {
    DrawItem item;
    float longestEdge;
  } cases[] = {
      {scaled(MeshId::Box, 1, {3, 4, 12}), 12.6491f},   // the 4 x 12 face's diagonal
      {scaled(MeshId::Box, 2, {300, 6, 2}), 300.06f},   // a wall along a map's edge
      {scaled(MeshId::Plane, 3, {400, 1, 300}), 500},   // the ground
      {scaled(MeshId::Sphere, 4, {2, 2, 2}), 2.2361f},  // height, and half the width across
      {scaled(MeshId::Cylinder, 5, {40, 1, 40}), 20.025f},
  };
  std::vector<DrawItem> items;
  for (const auto& c : cases) {
    EXPECT_NEAR(LongestEdge(c.item), c.longestEdge, 0.01f) << c.item.colour.x;
    items.push_back(c.item);
  }
  BatchView view = CameraAtOrigin();
  view.vertexFogEdge = 25;
  InstanceBatch batch;
  batch.Build(items, view);
  const auto names = [&](MeshId mesh, FogStep fog) {
    return Names(batch, batch.meshes[GroupOf(mesh, Detail::Full, fog)].lit);
  };
  EXPECT_EQ(names(MeshId::Box, FogStep::PerVertex), (std::vector<float>{1}));
  EXPECT_EQ(names(MeshId::Box, FogStep::PerPixel), (std::vector<float>{2}));
  EXPECT_EQ(names(MeshId::Plane, FogStep::PerPixel), (std::vector<float>{3}));
  EXPECT_EQ(names(MeshId::Sphere, FogStep::PerVertex), (std::vector<float>{4}));
  EXPECT_EQ(names(MeshId::Cylinder, FogStep::PerVertex), (std::vector<float>{5}));
  view.vertexFogEdge = 0;  // per pixel only
  batch.Build(items, view);
  for (int m = 0; m < kMeshCount; ++m)
    EXPECT_EQ(batch.meshes[GroupOf(static_cast<MeshId>(m), Detail::Full, FogStep::PerVertex)].lit.count, 0);
}

}  // namespace
}  // namespace engine::render::detail
