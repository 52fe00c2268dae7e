// The renderer's assertions against a caller's mistakes stop the program with their message.
#include <gtest/gtest.h>

#include "engine/render/detail/mesh_builder.h"
#include "engine/render/render.h"
#include "tests/support/death_test.h"

namespace engine::render {
namespace {

class RenderDeathTest : public test::DeathTest {};

TEST_F(RenderDeathTest, EachMistakeStopsWithItsMessage) {
  // Each row holds a label for the failure output, the faulty call and a pattern its message must
  // match; the last two rows ask only for the function's name.
  const test::Mistake mistakes[] = {
      {"a quality past High", [] { (void)SettingsFor(static_cast<Quality>(7)); }, "not a quality level"},
      {"a mesh id past Plane", [] { (void)detail::BuildMesh(static_cast<MeshId>(40)); }, "not a mesh id"},
      {"looking nowhere",
       [] {
         (void)LookRotation({0, 0, 0});
       },
       "forward must not be zero"},
      {"looking straight up",
       [] {
         (void)LookRotation({0, 2, 0});
       },
       "must not be parallel to up"},
      {"a window with no width", [] { (void)ProjectionMatrix(Camera{}, 0); }, "ProjectionMatrix"},
      {"a far plane before the near one",
       [] {
         Camera camera;
         // Half the near distance lies before it for whatever positive default Camera has, so no
         // number is repeated here.
         camera.farPlane = camera.nearPlane / 2;
         (void)ProjectionMatrix(camera, 1.5f);
       },
       "ProjectionMatrix"},
  };
  // EXPECT_DEATH runs the call in a child process, so the loop survives each stop and goes on to
  // the next row.
  for (const test::Mistake& mistake : mistakes) EXPECT_DEATH(mistake.make(), mistake.message) << mistake.what;
}

}  // namespace
}  // namespace engine::render
