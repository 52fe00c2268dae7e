/*
 * Plans the sky for a few cameras and suns over a grid of 12 by 12 cells and checks which cells
 * are drawn. Plan turns a camera and a look into a list of runs of cells, and Drawn searches those
 * runs, so a test can compare single cells as well as their total. Each plan starts from a fresh
 * SkyCells, so no case sees another's runs.
 */
#include "engine/render/detail/sky_cells.h"

#include <gtest/gtest.h>

#include "engine/render/render.h"

namespace engine::render::detail {
namespace {

constexpr int kCells = 12;

SkyLook Look(glm::vec3 toLight) {
  return {{0.74f, 0.83f, 0.92f}, {0.6f, 0.7f, 0.8f}, 0.5f, glm::normalize(toLight), {1, 0.96f, 0.88f}};
}

SkyCells Plan(const Camera& camera, const SkyLook& look) {
  SkyCells cells;
  cells.Plan(glm::inverse(ProjectionMatrix(camera, 16.0f / 9) * ViewMatrix(camera)), camera.position, look,
             kCells);
  return cells;
}

// A run is half open: one starting at 60 with a count of 84 holds cells 60 to 143, and a count of
// 0 holds none.
bool Drawn(const SkyCells& cells, int cell) {
  for (std::size_t run = 0; run < cells.first.size(); ++run)
    if (cell >= cells.first[run] && cell < cells.first[run] + cells.count[run]) return true;
  return false;
}

TEST(SkyCells, LeavesOutTheRowsBelowTheHorizonAndKeepsTheRest) {
  const SkyLook highSun = Look({-0.29f, 0.83f, -0.38f});
  const struct {
    const char* view;
    Camera camera;
    int drawnRows;  // from the top
  } cases[] = {
      // The horizon just under the middle row of corners: the cells under it go.
      {"a little up: the horizon near the middle", LookAt({0, 10, 0}, {0, 12.3f, 50}), 7},
      {"looking down: it lies higher up", LookAt({0, 30, 0}, {0, 19.28f, 40}), 4},
      {"looking up: no ground in view", LookAt({0, 10, 0}, {0, 60, 40}), kCells},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.view);
    const SkyCells cells = Plan(c.camera, highSun);
    EXPECT_EQ(cells.Cells(), c.drawnRows * kCells);
    // Cells are numbered row by row from the bottom. With 7 drawn rows, rows 5 to 11 must be drawn
    // and cells 0 to 59 left out.
    for (int cell = 0; cell < kCells * kCells; ++cell)
      EXPECT_EQ(Drawn(cells, cell), cell / kCells >= kCells - c.drawnRows) << "cell " << cell;
    EXPECT_EQ(cells.first.size(), c.drawnRows > 0 ? 1u : 0u) << "one run of whole rows";
  }
  EXPECT_EQ(Plan(cases[0].camera, highSun).below,
            glm::mix(highSun.horizon, highSun.fogColour, highSun.horizonFog));
}

TEST(SkyCells, KeepsTheCellsBelowTheHorizonThatTheSunsHaloBrightens) {
  // A sun low ahead lights the sky under the horizon too; the same sun behind the eye does not.
  const Camera level = LookAt({0, 10, 0}, {0, 12.3f, 50});
  const SkyCells ahead = Plan(level, Look({0, 0.15f, 1}));
  const SkyCells behind = Plan(level, Look({0, 0.15f, -1}));
  EXPECT_GT(ahead.Cells(), 7 * kCells);
  EXPECT_EQ(behind.Cells(), 7 * kCells);
  // Cell 54: row 4, the highest of the rows otherwise left out, in column 6, beside the middle.
  EXPECT_TRUE(Drawn(ahead, 4 * kCells + kCells / 2)) << "just under the horizon, facing the sun";
}

}  // namespace
}  // namespace engine::render::detail
