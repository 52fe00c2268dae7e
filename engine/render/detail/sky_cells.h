// Which cells of the per-vertex sky grid (shaders.h, kSkyGridVertex) must be drawn.
//
// Below the horizon the sky is one colour, the horizon's blended into the fog, wherever the
// sun's halo is too faint to show there. A frame that clears to that colour first need not
// shade those cells: where no geometry covers them, the clear already shows the same colour.
// Cells are numbered as the grid's vertex shader numbers them (row by row from the bottom left),
// and the ones to draw are given as runs of consecutive cells.
// Lifetime: Plan refills the vectors; keep one SkyCells to reuse their memory.
#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace engine::render::detail {

struct SkyLook {
  glm::vec3 horizon;
  glm::vec3 fogColour;
  float horizonFog = 0;  // how far the far plane is into the fog, 0..1
  glm::vec3 toLight;     // unit length
  glm::vec3 lightColour;
};

struct SkyCells {
  glm::vec3 below{0};      // the sky's colour under the horizon, away from the sun
  std::vector<int> first;  // the runs of cells to draw: first cell and
  std::vector<int> count;  // number of cells of each

  void Plan(const glm::mat4& inverseViewProjection, glm::vec3 eye, const SkyLook& look, int cellsPerSide);
  int Cells() const;  // in all runs
};

}  // namespace engine::render::detail
